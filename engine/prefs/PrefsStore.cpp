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
// Committed pages the log holds before they are moved into the file (a commit of the game is one page).
constexpr int kLogPages = 4;
// What a log that grew past kLogPages is cut back to once it starts over.
constexpr int kLogBytesKept = 32 * 1024;

// Codes of a write the disk did not take (full, past a file-size limit, an I/O error).
bool isWriteFailure(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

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
#ifdef __EMSCRIPTEN__
    // The page's file system has neither call nor hard links; it runs one thread, so nothing can come
    // between the look and the rename.
    std::error_code ec;
    if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link also refuses an existing target.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    return unlink(from.c_str()) == 0;
#endif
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

// True unless `p` is known to be absent or empty.
bool hasContent(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    if (!ec) return size > 0;
    return existsOrLink(p);
}

// A "file:" URI of `path`: every byte but letters, digits and "/-._~" is percent-encoded, so no name in the
// path can end it early or add an option of its own.
std::string fileUri(const std::filesystem::path& path) {
    std::string out = "file:";
    for (const char ch : path.native()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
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
    const Access access = connect(kOpenBusyMs, reason);
    if (access == Access::Writable) return;
    failing_ = true;  // every flush fails until the file can be written; this line says so once
    if (access == Access::Unread) {
        log_.error(
            fmt::format("prefs: cannot read {}: {}; values set now stay in memory, and later flushes "
                        "try the file again",
                        file_.string(), reason));
    } else if (!existsOrLink(file_)) {
        log_.error(
            fmt::format("prefs: cannot create {}: {}; values stay in memory, and later flushes try again",
                        file_.string(), reason));
    } else {
        log_.error(
            fmt::format("prefs: cannot write {}: {}; read its {} value(s), and changes wait for a "
                        "later flush",
                        file_.string(), reason, slots_.size()));
    }
}

PrefsStore::Access PrefsStore::connect(int busyMs, std::string& reason) {
    std::vector<PrefsEntry> rows;
    OpenResult result = openWritable(busyMs, rows, reason);
    bool damageKept = false;
    if (result == OpenResult::Damaged) {
        if (recoverDamaged(reason, reason)) {
            result = openWritable(busyMs, rows, reason);
        } else {
            result = OpenResult::Failed;
            damageKept = true;
        }
    }
    if (result == OpenResult::Ok) {
        takeRows(std::move(rows));
        return Access::Writable;
    }
    closeDb();
    if (loaded_) return Access::ReadOnly;   // what the file held is in memory already
    if (damageKept) return Access::Unread;  // values of a damaged file are not to be trusted
    // On success `reason` keeps saying why the file cannot be written.
    std::string readReason;
    result = readOnly(busyMs, rows, readReason);
    if (result == OpenResult::Damaged) {
        if (!recoverDamaged(readReason, reason)) return Access::Unread;
        rows.clear();  // moved aside: nothing is stored any more
        result = OpenResult::Ok;
    }
    if (result != OpenResult::Ok) {
        reason = readReason;
        return Access::Unread;
    }
    takeRows(std::move(rows));
    return Access::ReadOnly;
}

bool PrefsStore::recoverDamaged(std::string damage, std::string& reason) {
    closeDamaged();
    std::string moveError;
    if (auto target = moveAside(moveError)) {
        log_.error(fmt::format("prefs: {} is damaged ({}); moved it to {} and started with empty preferences",
                               file_.string(), damage, target->string()));
        return true;
    }
    reason = fmt::format("it is damaged ({}) and could not be moved aside: {}", damage, moveError);
    return false;
}

PrefsStore::OpenResult PrefsStore::openWritable(int busyMs, std::vector<PrefsEntry>& rows,
                                                std::string& reason) {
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
    // SQLite falls back to reading a file it may not write; such a connection would stay read-only for
    // good, so it is no use for writing later either.
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);

    auto failure = [&](int code) {
        reason = errorText(db, code);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };

    bool empty = false;
    if (const OpenResult checked = checkFile(db, empty, reason); checked != OpenResult::Ok) return checked;
    if (empty) {
        // A new (or empty) file: lay out the table. A column without a declared type keeps integers and
        // text apart exactly as they were bound.
        rc = sqlite3_exec(db,
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                          "PRAGMA user_version = 1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const OpenResult failed = failure(rc);  // before the rollback replaces the error message
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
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

    if (const OpenResult loaded = loadRows(db, rows, reason); loaded != OpenResult::Ok) return loaded;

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
    // The log stays a few pages long, as the store itself is: after every kLogPages committed pages they
    // go into the file, and the next commit writes the log from its start again, over space it already
    // holds. So a disk that fills up while the game runs still takes every commit; a log that grew past
    // the bound anyway (a reader kept it from starting over) is cut back to it.
    rc = sqlite3_exec(db,
                      fmt::format("PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = {}; "
                                  "PRAGMA journal_size_limit = {};",
                                  kLogPages, kLogBytesKept)
                          .c_str(),
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);

    sqlite3_busy_timeout(db, kFlushBusyMs);
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::readOnly(int busyMs, std::vector<PrefsEntry>& rows, std::string& reason) {
    if (!existsOrLink(file_)) {
        rows.clear();  // nothing is stored, so nothing set in memory can replace a stored value
        return OpenResult::Ok;
    }
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file_, ec);
    const std::string uri = fileUri(ec ? file_ : path);
    // Reads the log through a private copy of its index instead of the shared one, which a full disk or a
    // file-size limit would not let grow (a missing index could not even be created).
    OpenResult result = readWith(uri + "?mode=ro&readonly_shm=1", busyMs, rows, reason);
    if (result != OpenResult::Failed) return result;
    // In a read-only folder a log-mode file cannot be read that way unless its log is there. Without a
    // log or a journal beside it, every committed value is in the file itself, which then can be read as
    // a file that does not change. With one, that read would miss committed values: the file stays unread.
    if (hasContent(withSuffix(file_, "-wal")) || hasContent(withSuffix(file_, "-journal"))) return result;
    std::string unchanging;
    result = readWith(uri + "?immutable=1", busyMs, rows, unchanging);
    if (result == OpenResult::Damaged) reason = unchanging;
    return result;
}

PrefsStore::OpenResult PrefsStore::readWith(const std::string& uri, int busyMs, std::vector<PrefsEntry>& rows,
                                            std::string& reason) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const Db db(raw);  // a read-only connection never checkpoints, so closing it leaves the files as they are
    if (rc != SQLITE_OK) {
        reason = errorText(raw, rc);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyMs);
    bool empty = false;
    if (const OpenResult checked = checkFile(raw, empty, reason); checked != OpenResult::Ok) return checked;
    if (empty) {
        rows.clear();
        return OpenResult::Ok;
    }
    return loadRows(raw, rows, reason);
}

PrefsStore::OpenResult PrefsStore::checkFile(sqlite3* db, bool& empty, std::string& reason) {
    auto failure = [&](int code) {
        reason = errorText(db, code);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    // A whole-file check is cheap for a store this size and finds damage before any value is trusted.
    {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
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
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)", -1,
        &s, nullptr);
    Stmt query(s);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) return failure(rc);
    const int version = sqlite3_column_int(s, 0);
    const int tables = sqlite3_column_int(s, 1);
    empty = version == 0 && tables == 0;
    if (!empty && version != kSchemaVersion) {
        reason = fmt::format("not a preference store of this game (layout version {})", version);
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::loadRows(sqlite3* db, std::vector<PrefsEntry>& rows, std::string& reason) {
    rows.clear();
    foreignRows_ = 0;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr);
    Stmt select(s);
    if (rc != SQLITE_OK) {
        reason = "unexpected table layout: " + errorText(db, rc);
        return OpenResult::Damaged;
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++foreignRows_;
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        PrefsValue value;
        if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                ++foreignRows_;
                continue;
            }
            value = static_cast<std::int32_t>(v);
        } else if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        } else {
            ++foreignRows_;
            continue;
        }
        rows.push_back({std::move(key), std::move(value)});
    }
    if (rc != SQLITE_DONE) {
        rows.clear();
        reason = errorText(db, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

void PrefsStore::takeRows(std::vector<PrefsEntry> rows) {
    if (!loaded_) {
        if (foreignRows_ > 0) {
            // Rows another program wrote; left in the file untouched unless their key is set again.
            log_.warning(
                fmt::format("prefs: {} holds {} value(s) that are neither a 32-bit integer nor text; "
                            "they read as absent",
                            file_.string(), foreignRows_));
        }
        if (!slots_.empty()) {
            // Everything set so far was computed from defaults, not from these rows (see the header).
            log_.warning(
                fmt::format("prefs: read {} only now; the {} value(s) set before give way to the "
                            "stored ones, and stay so until they are read",
                            file_.string(), slots_.size()));
            for (const auto& entry : slots_) held_.insert(entry.first);
            slots_.clear();
            generation_ = newGeneration();
        }
    }
    // What the file holds now; a value in memory that differs from it is pending.
    for (auto& entry : slots_) entry.second.stored.reset();
    for (auto& row : rows) {
        const auto it = slots_.find(row.key);
        if (it == slots_.end()) {
            PrefsValue value = row.value;
            slots_.emplace(std::move(row.key), Slot{std::move(value), std::move(row.value)});
        } else {
            it->second.stored = std::move(row.value);
        }
    }
    pendingCount_ = static_cast<std::size_t>(std::count_if(
        slots_.begin(), slots_.end(), [](const auto& entry) { return entry.second.pending(); }));
    loaded_ = true;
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

void PrefsStore::release(std::string_view key) const {
    if (held_.empty()) return;
    if (const auto it = held_.find(key); it != held_.end()) held_.erase(it);
}

std::int32_t PrefsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    release(key);
    const auto it = slots_.find(key);
    if (it == slots_.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second.value);
    return v != nullptr ? *v : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    release(key);
    const auto it = slots_.find(key);
    if (it == slots_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second.value);
    return v != nullptr ? *v : std::string(defaultValue);
}

std::optional<PrefsValue> PrefsStore::find(std::string_view key) const {
    release(key);
    const auto it = slots_.find(key);
    if (it == slots_.end()) return std::nullopt;
    return it->second.value;
}

std::vector<PrefsEntry> PrefsStore::entries() const {
    held_.clear();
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
    release(key.name_);
    const Slot* slot = resolve(key);
    if (slot == nullptr) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&slot->value);
    return v != nullptr ? *v : defaultValue;
}

void PrefsStore::setInt(Key& key, std::int32_t value) {
    if (!held_.empty() && held_.find(key.name_) != held_.end()) return;  // as set() by name
    if (Slot* slot = resolve(key)) {
        const auto* current = std::get_if<std::int32_t>(&slot->value);
        if (current == nullptr || *current != value) assign(*slot, value);
        return;
    }
    set(key.name_, value);
    resolve(key);
}

void PrefsStore::set(std::string_view key, PrefsValue value) {
    if (!held_.empty() && held_.find(key) != held_.end()) return;  // computed without the stored value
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
    std::string reason;
    if (!db_ && connect(kFlushBusyMs, reason) != Access::Writable) {
        reportFailure(reason);
        return pendingCount_ == 0;  // reading the file at last may have left nothing to write
    }
    if (pendingCount_ > 0) {
        int rc = writePending(reason);
        // The log's pages may be what the disk lacks: moved into the file, the log is emptied and the
        // write tried once more, now from the log's start.
        if (isWriteFailure(rc) && emptyLog()) rc = writePending(reason);
        if (rc != SQLITE_OK) {
            reportFailure(reason);
            return false;
        }
    }
    if (failing_) {
        failing_ = false;
        log_.info(fmt::format("prefs: writing {} works again; pending values are saved", file_.string()));
    }
    return true;
}

bool PrefsStore::emptyLog() {
    int logFrames = -1;
    int moved = -1;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &moved);
    return rc == SQLITE_OK && logFrames == 0;
}

int PrefsStore::writePending(std::string& reason) {
    sqlite3* db = db_.get();
    auto fail = [&](int rc) {
        reason = errorText(db, rc);
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_reset(rollback_.get());
            sqlite3_step(rollback_.get());
            sqlite3_reset(rollback_.get());
        }
        return rc;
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
    return SQLITE_OK;
}

void PrefsStore::reportFailure(const std::string& reason) {
    if (failing_) return;
    failing_ = true;
    log_.error(fmt::format("prefs: could not write {}: {}; keeping {} value(s) to write on a later flush",
                           file_.string(), reason, pendingCount_));
}

}  // namespace engine
