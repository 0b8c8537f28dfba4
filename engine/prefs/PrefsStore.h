#pragma once
// The persistent preference store: typed integer and string values by key, kept in memory and written
// to one SQLite file when flushed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One value per key; a key holds either an integer or a string, whichever was set last.
using PrefsValue = std::variant<std::int32_t, std::string>;

struct PrefsEntry {
    std::string key;
    PrefsValue value;
};

// Not thread-safe: the engine uses it from the main thread only.
//
// When the file cannot be written (a full disk, a read-only data folder, a file-size limit), the store
// still reads it: read-only, and without writing the log's index, which a full disk could not grow.
// What cannot be written stays pending and every later flush that has something to write tries again,
// opening the file anew when it was never opened for writing. Failures are logged once until a flush
// succeeds. The file's write-ahead log stays a few pages long and is written over from its start, so a
// disk that fills while the game runs still takes every flush; a write that the disk refuses empties
// the log into the file and is tried once more.
//
// When not even reading works at first, the getters return their defaults, so whatever the caller sets
// until the file is read was computed from defaults, not from the stored values (a balance of 0 and
// what was earned on top of it). Such values must not replace the stored ones, and the store cannot tell
// which of them depend on which, so it treats them all alike: once the file has been read, every key
// set before the read takes the value the file holds (or is absent again), and later sets of that key
// are dropped until the key is read (a getter, find or entries), since only then is the caller working
// from the stored value. Keys never set before the read are unaffected.
class PrefsStore {
    struct Slot;

  public:
    // One key, looked up in the store once and then kept: for callers that read or write the same
    // keys every frame. Works with any store; it looks the key up again when used with another
    // store, or after the store dropped its values.
    class Key {
      public:
        explicit Key(std::string name) : name_(std::move(name)) {}
        const std::string& name() const { return name_; }

      private:
        friend class PrefsStore;
        std::string name_;
        Slot* slot_ = nullptr;
        std::uint64_t generation_ = 0;  // of the store's values that slot_ belongs to
    };

    // Opens (or creates) `file` and loads every value. A damaged file, or one that is not this store's,
    // is moved aside to `file`.damaged-N and the store starts empty. A file that cannot be written, or
    // not even read, is handled as above.
    PrefsStore(std::filesystem::path file, Log& log);
    // Flushes what is still unwritten.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The value of `key`, or `defaultValue` when the key is absent or holds the other type. Reading a key
    // lets later sets of it be written again (see above).
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<PrefsValue> find(std::string_view key) const;
    // Every key and its value, ordered by key bytes.
    std::vector<PrefsEntry> entries() const;

    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    // The same as by name, through a key kept by the caller.
    std::int32_t getInt(Key& key, std::int32_t defaultValue = 0);
    void setInt(Key& key, std::int32_t value);

    // Writes, in one transaction, every key whose value differs from what the file holds. Returns true
    // when the values are durable on disk; nothing to write returns true without touching the disk.
    // A failure keeps the keys pending for the next flush; it is logged once until a flush succeeds.
    // While the file is not open for writing, a flush with something to write first tries to open it.
    bool flush();

    // Keys whose value the file does not hold yet.
    std::size_t pendingCount() const { return pendingCount_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Slot {
        PrefsValue value;
        std::optional<PrefsValue> stored;  // what the file holds, as far as this store wrote or read it
        bool pending() const { return !stored || *stored != value; }
    };
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    enum class OpenResult { Ok, Damaged, Failed };
    // How far a connection attempt got: open for writing, values read only, or nothing read.
    enum class Access { Writable, ReadOnly, Unread };

    void open();
    Access connect(int busyMs, std::string& reason);
    OpenResult openWritable(int busyMs, std::vector<PrefsEntry>& rows, std::string& reason);
    OpenResult readOnly(int busyMs, std::vector<PrefsEntry>& rows, std::string& reason);
    OpenResult readWith(const std::string& uri, int busyMs, std::vector<PrefsEntry>& rows,
                        std::string& reason);
    OpenResult checkFile(sqlite3* db, bool& empty, std::string& reason);
    OpenResult loadRows(sqlite3* db, std::vector<PrefsEntry>& rows, std::string& reason);
    bool recoverDamaged(std::string damage, std::string& reason);
    void takeRows(std::vector<PrefsEntry> rows);
    std::optional<std::filesystem::path> moveAside(std::string& reason);
    void closeDamaged();
    void closeDb();
    void set(std::string_view key, PrefsValue value);
    void assign(Slot& slot, PrefsValue value);
    Slot* resolve(Key& key);
    void release(std::string_view key) const;
    // SQLITE_OK, or the code of the failure that `reason` describes.
    int writePending(std::string& reason);
    // Moves the log into the file and empties it; false when it could not.
    bool emptyLog();
    void reportFailure(const std::string& reason);

    std::filesystem::path file_;
    Log& log_;
    // Slots stay where they are until the values are dropped (Key relies on it); every drop moves
    // the store to a new generation.
    std::map<std::string, Slot, std::less<>> slots_;
    std::uint64_t generation_;
    std::size_t pendingCount_ = 0;
    Db db_;
    Stmt upsert_, begin_, commit_, rollback_;
    bool failing_ = false;         // the last flush failed and was logged
    std::size_t foreignRows_ = 0;  // rows of the last read that are neither a 32-bit integer nor text
    bool loaded_ = false;          // the file's values were read (or it was known not to exist)
    // Keys set before the file was read whose sets are dropped until they are read (see above); the
    // getters are const to callers, but reading is what releases a key.
    mutable std::set<std::string, std::less<>> held_;
};

}  // namespace engine
