#pragma once
// The persistent preference store: typed integer and string values by key, kept in memory and written
// to one SQLite file when flushed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
    // is moved aside to `file`.damaged-N and the store starts empty. A file that cannot be opened at all
    // leaves the store working in memory only for this run, so values it never read are not overwritten.
    PrefsStore(std::filesystem::path file, Log& log);
    // Flushes what is still unwritten.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The value of `key`, or `defaultValue` when the key is absent or holds the other type.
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

    void open();
    OpenResult tryOpen(std::string& reason);
    OpenResult loadRows(std::string& reason);
    std::optional<std::filesystem::path> moveAside(std::string& reason);
    void closeDamaged();
    void closeDb();
    void set(std::string_view key, PrefsValue value);
    void assign(Slot& slot, PrefsValue value);
    Slot* resolve(Key& key);
    void dropValues();
    bool writePending(std::string& reason);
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
    bool failing_ = false;  // the last flush failed and was logged
};

}  // namespace engine
