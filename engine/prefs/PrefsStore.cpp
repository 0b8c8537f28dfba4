#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {

namespace {

constexpr int kSchemaVersion = 1;
// Waits this long for another connection's write lock before a flush gives up until the next one; short,
// because a flush runs inside a frame.
constexpr int kFlushBusyMs = 20;
// At open a lock is more likely transient (a tool reading the file); a failed open costs the whole run.
constexpr int kOpenBusyMs = 2000;
// The file's side files: SQLite finds them by these suffixes, so they move together with the file.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

std::string errorText(sqlite3* db, int rc) {
    return fmt::format("{} (code {})", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

// Codes that say the bytes are not a sound database (as opposed to: cannot get at them right now).
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Renames without ever replacing an existing file; false with errno EEXIST when the target exists.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link also refuses an existing target.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    return unlink(from.c_str()) == 0;
}

bool existsOrLink(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

// Generations are unique across all stores of the process, so a Key never takes a slot of one store
// for one of another.
std::uint64_t newGeneration() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

}  // namespace

void PrefsStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}
void PrefsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

PrefsStore::PrefsStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log), generation_(newGeneration()) {
    open();
}

PrefsStore::~PrefsStore() {
    if (pendingCount_ > 0) flush();
    closeDb();
}

void PrefsStore::open() {
    std::string reason;
    OpenResult result = tryOpen(reason);
    if (result == OpenResult::Damaged) {
        closeDamaged();
        std::string moveError;
        if (auto target = moveAside(moveError)) {
            log_.error(
                fmt::format("prefs: {} is damaged ({}); moved it to {} and started with empty preferences",
                            file_.string(), reason, target->string()));
            dropValues();
            result = tryOpen(reason);
        } else {
            reason = fmt::format("it is damaged ({}) and could not be moved aside: {}", reason, moveError);
            result = OpenResult::Failed;
        }
    }
    if (result != OpenResult::Ok) {
        closeDb();
        dropValues();
        failing_ = true;  // every flush of this run fails; this line says so once
        log_.error(fmt::format("prefs: cannot use {}: {}; preferences stay in memory for this run",
                               file_.string(), reason));
    }
}

PrefsStore::OpenResult PrefsStore::tryOpen(std::string& reason) {
    closeDb();
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    sqlite3* raw = nullptr;
    // An absolute path never starts with "file:", so SQLite cannot take it for a URI with options.
    const std::filesystem::path path = std::filesystem::absolute(file_, ec);
    int rc = sqlite3_open_v2((ec ? file_ : path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        reason = errorText(raw, rc);
        return OpenResult::Failed;
    }
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMs);

    auto failure = [&](int code) {
        reason = errorText(db, code);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };

    // A whole-file check is cheap for a store this size and finds damage before any value is trusted.
    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
        Stmt check(s);
        if (rc != SQLITE_OK) return failure(rc);
        rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) return failure(rc);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string first = text != nullptr ? text : "";
        if (first != "ok") {
            // The check's report spans lines; the log line stays one line.
            std::replace(first.begin(), first.end(), '\n', ' ');
            reason = "integrity check: " + first.substr(0, 200);
            return OpenResult::Damaged;
        }
    }

    int version = -1;
    int tables = -1;
    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(
            db, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)",
            -1, &s, nullptr);
        Stmt query(s);
        if (rc != SQLITE_OK) return failure(rc);
        rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) return failure(rc);
        version = sqlite3_column_int(s, 0);
        tables = sqlite3_column_int(s, 1);
    }
    if (version == 0 && tables == 0) {
        // A new (or empty) file: lay out the table. A column without a declared type keeps integers and
        // text apart exactly as they were bound.
        rc = sqlite3_exec(db,
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                          "PRAGMA user_version = 1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure(rc);
        }
    } else if (version != kSchemaVersion) {
        reason = fmt::format("not a preference store of this game (layout version {})", version);
        return OpenResult::Damaged;
    }

    const std::pair<Stmt*, const char*> statements[] = {
        {&upsert_,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [stmt, sql] : statements) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        stmt->reset(s);
        if (rc != SQLITE_OK) {
            // The file is a database of this version but its table is not laid out as this store's.
            reason = "unexpected table layout: " + errorText(db, rc);
            return OpenResult::Damaged;
        }
    }

    const OpenResult loaded = loadRows(reason);
    if (loaded != OpenResult::Ok) return loaded;

    // Only now that the file is known to be this store's: switching the journal mode rewrites its header.
    // WAL with synchronous=FULL: a commit appends the changed pages to the log and syncs it once, so a
    // returned flush is durable, and a crash at any point leaves the last committed state readable. A
    // rollback journal would sync the journal, the file and the folder on every commit.
    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &s, nullptr);
        Stmt mode(s);
        if (rc != SQLITE_OK) return failure(rc);
        rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) return failure(rc);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string_view got = text != nullptr ? text : "";
        if (got != "wal") {
            log_.warning(fmt::format("prefs: {} runs in journal mode '{}' (no write-ahead log here)",
                                     file_.string(), got));
        }
    }
    // Checkpoint early and cap the log's size: the store is a few pages, a 4 MB log would be waste.
    rc = sqlite3_exec(db,
                      "PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = 100; "
                      "PRAGMA journal_size_limit = 524288;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);

    sqlite3_busy_timeout(db, kFlushBusyMs);
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::loadRows(std::string& reason) {
    sqlite3* db = db_.get();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr);
    Stmt select(s);
    if (rc != SQLITE_OK) {
        reason = "unexpected table layout: " + errorText(db, rc);
        return OpenResult::Damaged;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        PrefsValue value;
        if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                ++skipped;
                continue;
            }
            value = static_cast<std::int32_t>(v);
        } else if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        } else {
            ++skipped;
            continue;
        }
        slots_[std::move(key)] = Slot{value, value};
    }
    if (rc != SQLITE_DONE) {
        dropValues();
        reason = errorText(db, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (skipped > 0) {
        // Rows another program wrote; left in the file untouched unless their key is set again.
        log_.warning(
            fmt::format("prefs: {} holds {} value(s) that are neither a 32-bit integer nor text; "
                        "they read as absent",
                        file_.string(), skipped));
    }
    return OpenResult::Ok;
}

void PrefsStore::dropValues() {
    slots_.clear();
    pendingCount_ = 0;
    generation_ = newGeneration();
}

void PrefsStore::closeDamaged() {
    // Closing the last connection of a log-mode file would checkpoint the log into the damaged file and
    // delete the log: keep both as they were, for whoever looks at them later.
    if (db_) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDb();
}

void PrefsStore::closeDb() {
    upsert_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    db_.reset();
}

std::optional<std::filesystem::path> PrefsStore::moveAside(std::string& reason) {
    for (int n = 1; n < 100000; ++n) {
        const std::filesystem::path target = withSuffix(file_, fmt::format(".damaged-{}", n));
        bool taken = existsOrLink(target);
        for (const char* suffix : kSideSuffixes) taken = taken || existsOrLink(withSuffix(target, suffix));
        if (taken) continue;
        if (!renameNoReplace(file_, target)) {
            if (errno == EEXIST) continue;  // appeared since the check
            reason = std::strerror(errno);
            return std::nullopt;
        }
        for (const char* suffix : kSideSuffixes) {
            const auto side = withSuffix(file_, suffix);
            if (!existsOrLink(side)) continue;
            if (!renameNoReplace(side, withSuffix(target, suffix))) {
                // Left in place, a stale log would be replayed into the new, empty file.
                std::error_code ec;
                std::filesystem::remove(side, ec);
            }
        }
        return target;
    }
    reason = "no free name for the damaged file";
    return std::nullopt;
}

std::int32_t PrefsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = slots_.find(key);
    if (it == slots_.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second.value);
    return v != nullptr ? *v : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = slots_.find(key);
    if (it == slots_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second.value);
    return v != nullptr ? *v : std::string(defaultValue);
}

std::optional<PrefsValue> PrefsStore::find(std::string_view key) const {
    const auto it = slots_.find(key);
    if (it == slots_.end()) return std::nullopt;
    return it->second.value;
}

std::vector<PrefsEntry> PrefsStore::entries() const {
    std::vector<PrefsEntry> out;
    out.reserve(slots_.size());
    for (const auto& [key, slot] : slots_) out.push_back({key, slot.value});
    return out;
}

void PrefsStore::setInt(std::string_view key, std::int32_t value) {
    // The common case of every frame: the key exists and already holds this value.
    const auto it = slots_.find(key);
    if (it != slots_.end()) {
        const auto* current = std::get_if<std::int32_t>(&it->second.value);
        if (current != nullptr && *current == value) return;
    }
    set(key, value);
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    const auto it = slots_.find(key);
    if (it != slots_.end()) {
        const auto* current = std::get_if<std::string>(&it->second.value);
        if (current != nullptr && *current == value) return;
    }
    set(key, std::string(value));
}

PrefsStore::Slot* PrefsStore::resolve(Key& key) {
    if (key.generation_ != generation_) {
        const auto it = slots_.find(key.name_);
        key.slot_ = it == slots_.end() ? nullptr : &it->second;
        // An absent key is looked up again on the next use: it may have been set by name since.
        key.generation_ = key.slot_ ? generation_ : 0;
    }
    return key.slot_;
}

std::int32_t PrefsStore::getInt(Key& key, std::int32_t defaultValue) {
    const Slot* slot = resolve(key);
    if (slot == nullptr) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&slot->value);
    return v != nullptr ? *v : defaultValue;
}

void PrefsStore::setInt(Key& key, std::int32_t value) {
    if (Slot* slot = resolve(key)) {
        const auto* current = std::get_if<std::int32_t>(&slot->value);
        if (current == nullptr || *current != value) assign(*slot, value);
        return;
    }
    set(key.name_, value);
    resolve(key);
}

void PrefsStore::set(std::string_view key, PrefsValue value) {
    auto it = slots_.find(key);
    if (it == slots_.end()) {
        slots_.emplace(std::string(key), Slot{std::move(value), std::nullopt});
        ++pendingCount_;
        return;
    }
    assign(it->second, std::move(value));
}

void PrefsStore::assign(Slot& slot, PrefsValue value) {
    const bool was = slot.pending();
    slot.value = std::move(value);
    const bool now = slot.pending();
    if (now && !was) ++pendingCount_;
    if (was && !now) --pendingCount_;
}

bool PrefsStore::flush() {
    if (pendingCount_ == 0) return true;
    if (!db_) return false;  // memory only for this run; said so when opening
    std::string reason;
    if (!writePending(reason)) {
        reportFailure(reason);
        return false;
    }
    if (failing_) {
        failing_ = false;
        log_.info(fmt::format("prefs: writing {} works again; pending values are saved", file_.string()));
    }
    return true;
}

bool PrefsStore::writePending(std::string& reason) {
    sqlite3* db = db_.get();
    auto fail = [&](int rc) {
        reason = errorText(db, rc);
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_reset(rollback_.get());
            sqlite3_step(rollback_.get());
            sqlite3_reset(rollback_.get());
        }
        return false;
    };
    sqlite3_reset(begin_.get());
    int rc = sqlite3_step(begin_.get());
    sqlite3_reset(begin_.get());
    if (rc != SQLITE_DONE) return fail(rc);

    std::vector<Slot*> written;
    written.reserve(pendingCount_);
    sqlite3_stmt* up = upsert_.get();
    for (auto& [key, slot] : slots_) {
        if (!slot.pending()) continue;
        sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&slot.value)) {
            sqlite3_bind_int(up, 2, *i);
        } else {
            const auto& s = std::get<std::string>(slot.value);
            sqlite3_bind_text(up, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(up);
        sqlite3_reset(up);
        sqlite3_clear_bindings(up);
        if (rc != SQLITE_DONE) return fail(rc);
        written.push_back(&slot);
    }

    sqlite3_reset(commit_.get());
    rc = sqlite3_step(commit_.get());
    sqlite3_reset(commit_.get());
    if (rc != SQLITE_DONE) return fail(rc);

    for (Slot* slot : written) slot->stored = slot->value;
    pendingCount_ = 0;
    return true;
}

void PrefsStore::reportFailure(const std::string& reason) {
    if (failing_) return;
    failing_ = true;
    log_.error(fmt::format("prefs: could not write {}: {}; keeping {} value(s) to write on a later flush",
                           file_.string(), reason, pendingCount_));
}

}  // namespace engine
