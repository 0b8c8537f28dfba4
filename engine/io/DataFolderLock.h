#pragma once
// Keeps a data folder to one game at a time: an advisory lock on a file in the folder, taken as the game
// starts and held until it ends. The system lets go of it when the process ends, however it ends, so a
// game that crashed never leaves its folder locked.

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "kestrune2.lock";

    enum class State {
        Held,         // this process holds the folder
        InUse,        // another process holds it
        Unavailable,  // no lock could be taken at all (a read-only folder, a file system without locks)
    };

    // Tries once, without waiting. The lock file is made when missing and never removed: a removed file
    // could be locked afresh by a second game while the first still holds the old one.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // The process id the holder wrote into the lock file when InUse; 0 when it is not known.
    long holder() const { return holder_; }
    // Why no lock could be taken, when Unavailable.
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string problem_;
};

}  // namespace engine
