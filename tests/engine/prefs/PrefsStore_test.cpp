/*
 * Tests a key-value store kept in an SQLite file by driving it through its public calls, then
 * checking the outcome from outside. A typical test sets values, flushes, lets the store go out of
 * scope and opens a second one on the same path, so what it reads back must have come from disk. A
 * separate SQLite connection changes or locks the same file, and byte copies and file stamps show
 * what was written. The fixture supplies a temporary folder, the file path and a silent log whose
 * error lines are counted.
 */
#include "engine/prefs/PrefsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PrefsStore;
using engine::PrefsValue;

namespace {

// Reads raw bytes to the end. A file that can't be opened gives an empty string, so comparing it
// with non-empty expected bytes fails the test.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second connection to the store's file, as another program (or the test) would open it.
class Outside {
  public:
    explicit Outside(const fs::path& file) {
        // A constructor can't use the ASSERT macros, which return from the function, so a failed
        // open is recorded and the test goes on.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // Waits up to a second for a lock held by the store instead of failing at once with a busy
        // error.
        sqlite3_busy_timeout(db_, 1000);
    }
    ~Outside() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    // Gives the first column of the first row. With no row, or a statement that did not compile,
    // the result is LLONG_MIN, which none of the expected values here equals, so a missing row
    // can't pass as a 0.
    long long integer(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : LLONG_MIN;
        sqlite3_finalize(s);
        return v;
    }

  private:
    sqlite3* db_ = nullptr;
};

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.path();
        file_ = dir_ / "prefs.sqlite";
        log_.setEcho(false);
    }
    // The default empty text is found at position 0 of every line, so a call without an argument
    // counts all error lines.
    int errorLines(std::string_view containing = {}) const {
        int n = 0;
        for (const auto& line : log_.lines()) {
            if (line.level == engine::LogLevel::Error && line.text.find(containing) != std::string::npos) ++n;
        }
        return n;
    }

    tests::TempDir folder_{"ks-prefs"};
    fs::path dir_;
    fs::path file_;
    engine::Log log_;
};

struct FileStamp {
    bool exists;
    std::uintmax_t size;
    long long mtimeNs;
    bool operator==(const FileStamp&) const = default;
};

// A missing file gives a fixed stamp, so two stamps of an absent file compare equal and one that
// appears in between compares different. Seconds and nanoseconds are joined into one number: 2 s
// and 5 ns become 2000000005.
FileStamp stamp(const fs::path& p) {
    struct stat st {};
    if (stat(p.c_str(), &st) != 0) return {false, 0, 0};
    return {true, static_cast<std::uintmax_t>(st.st_size),
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace

TEST_F(PrefsStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        PrefsStore store(file_, log_);
        EXPECT_TRUE(store.entries().empty());
        store.setInt("Int", 3000);
        store.setInt("min", INT32_MIN);
        store.setInt("max", INT32_MAX);
        store.setInt("zero", 0);
        store.setString("name", "Café ☕");
        store.setString("empty", "");
        store.setString("long", std::string(100000, 'x'));
        // Set first as a number and then as text under one key: the later type must win, and the
        // key counts once among the nine entries expected below.
        store.setInt("retyped", 5);
        store.setString("retyped", "now text");
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.pendingCount(), 0u);
        store.setInt("unflushed", 7);  // written by the destructor
    }
    PrefsStore store(file_, log_);
    EXPECT_EQ(store.getInt("Int"), 3000);
    EXPECT_EQ(store.getInt("min"), INT32_MIN);
    EXPECT_EQ(store.getInt("max"), INT32_MAX);
    // Comparing the result of find tells a stored 0 from an absent key, which a getter falling
    // back to a default could hide.
    EXPECT_EQ(store.find("zero"), PrefsValue(0));
    EXPECT_EQ(store.getString("name"), "Café ☕");
    EXPECT_EQ(store.find("empty"), PrefsValue(std::string()));
    EXPECT_EQ(store.getString("long").size(), 100000u);
    EXPECT_EQ(store.find("retyped"), PrefsValue(std::string("now text")));
    EXPECT_EQ(store.getInt("unflushed"), 7);
    EXPECT_EQ(store.entries().size(), 9u);
    EXPECT_EQ(store.entries().front().key, "Int");  // ordered by key bytes
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(PrefsStoreTest, AKeyReadAsTheOtherTypeGivesTheDefault) {
    PrefsStore store(file_, log_);
    // The text holds digits on purpose: reading it as a number must give the default -1, not a
    // parsed 12.
    store.setString("s", "12");
    store.setInt("i", 12);
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_EQ(store.getString("i", "dflt"), "dflt");
    EXPECT_EQ(store.getInt("absent", 42), 42);
    EXPECT_EQ(store.getString("absent", "dflt"), "dflt");
    EXPECT_FALSE(store.find("absent").has_value());
}

TEST_F(PrefsStoreTest, FlushWritesOnlyKeysThatChangedSinceTheLastFlush) {
    PrefsStore store(file_, log_);
    for (const char* key : {"a", "b", "c", "d"}) store.setInt(key, 1);
    ASSERT_TRUE(store.flush());

    // Another program changes every row behind the store's back; a row the store rewrites shows it.
    Outside outside(file_);
    // Puts 99 in all four rows without the store knowing. Afterwards 99 means the store left the
    // row alone, and any other value means it wrote it.
    outside.exec("UPDATE prefs SET value = 99");

    store.setInt("a", 2);  // changed
    store.setInt("b", 1);  // same as flushed
    store.setInt("c", 5);  // changed, then back to the flushed value
    store.setInt("c", 1);
    store.setString("d", "1");  // same digits, other type: a change
    store.setInt("e", 0);       // new key
    // Pending are a, d and e. Setting b to its flushed value adds nothing, and c drops out again
    // once it is back at 1.
    EXPECT_EQ(store.pendingCount(), 3u);
    ASSERT_TRUE(store.flush());

    EXPECT_EQ(outside.integer("SELECT value FROM prefs WHERE key = 'a'"), 2);
    EXPECT_EQ(outside.integer("SELECT value FROM prefs WHERE key = 'b'"), 99);
    EXPECT_EQ(outside.integer("SELECT value FROM prefs WHERE key = 'c'"), 99);
    EXPECT_EQ(outside.integer("SELECT typeof(value) = 'text' FROM prefs WHERE key = 'd'"), 1);
    EXPECT_EQ(outside.integer("SELECT value FROM prefs WHERE key = 'e'"), 0);
}

TEST_F(PrefsStoreTest, AFlushWithNothingChangedTouchesNoFile) {
    const fs::path wal = fs::path(file_.string() + "-wal");
    PrefsStore store(file_, log_);
    const auto keys = {"Int", "ind1", "aaa", "aaa36"};
    for (const char* key : keys) store.setInt(key, 0);
    ASSERT_TRUE(store.flush());

    Outside outside(file_);
    // SQLite changes this number when some other connection commits, and it is comparable only
    // within one connection, so the same outside connection must stay open for the whole test.
    const long long version = outside.integer("PRAGMA data_version");
    // The write-ahead log is stamped along with the main file because a commit can land there and
    // leave the main file as it was.
    const FileStamp before[] = {stamp(file_), stamp(wal)};
    for (int frame = 0; frame < 20; ++frame) {
        for (const char* key : keys) store.setInt(key, 0);
        EXPECT_TRUE(store.flush());
    }
    const FileStamp after[] = {stamp(file_), stamp(wal)};
    EXPECT_EQ(outside.integer("PRAGMA data_version"), version) << "a transaction was committed";
    EXPECT_TRUE(before[0] == after[0]);
    EXPECT_TRUE(before[1] == after[1]);

    // The same observation does see a real change.
    store.setInt("Int", 1000);
    ASSERT_TRUE(store.flush());
    EXPECT_NE(outside.integer("PRAGMA data_version"), version);
    EXPECT_FALSE(stamp(wal) == after[1]);
}

TEST_F(PrefsStoreTest, KeysAndValuesWithSqlInThemAreStoredVerbatim) {
    // The key with a zero byte needs its length spelled out, 3 + 1 + 6 = 10, or the string would
    // end at the zero. The empty key is also a valid one.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "x'); DROP TABLE prefs; --",
        "'; DELETE FROM prefs WHERE '1'='1",
        "%_*?[]",
        "",
        "ключ",
        std::string("nul\0inside", 10),
        "back\\slash",
    };
    {
        PrefsStore store(file_, log_);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            store.setString(keys[i], keys[i] + "='v'");
            // The added # keeps the number under a key of its own, so nine keys make 18 entries.
            store.setInt(keys[i] + "#", static_cast<int>(i));
        }
        ASSERT_TRUE(store.flush());
    }
    PrefsStore store(file_, log_);
    ASSERT_EQ(store.entries().size(), keys.size() * 2);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.getString(keys[i]), keys[i] + "='v'") << i;
        EXPECT_EQ(store.getInt(keys[i] + "#", -1), static_cast<int>(i)) << i;
    }
    Outside outside(file_);
    EXPECT_EQ(outside.integer("SELECT count(*) FROM prefs"), static_cast<long long>(keys.size() * 2));
}

namespace {

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The ASSERT macros leave just this function, so after a failure the calling test still carries
// on. The SQL may hold several statements.
void makeDatabase(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

const Damage kDamages[] = {
    {"not a database",
     [](const fs::path& p) {
         writeBytes(p, "this is not a database, just some text that happens to be here\n");
         writeBytes(p.string() + "-wal", "stale log");
     }},
    {"a database of another program",
     [](const fs::path& p) { makeDatabase(p, "CREATE TABLE scores (who TEXT, points INTEGER);"); }},
    {"a newer layout",
     [](const fs::path& p) {
         // The table has the same name and a unique key, so the version number 9 is what sets this
         // file apart. The next case does the reverse: version 1 with a key that isn't unique.
         makeDatabase(
             p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value) WITHOUT ROWID; PRAGMA user_version = 9;");
     }},
    {"a table without a unique key",
     [](const fs::path& p) {
         makeDatabase(p, "CREATE TABLE prefs (key TEXT, value); PRAGMA user_version = 1;");
     }},
    {"corrupted pages",
     [](const fs::path& p) {
         {
             // A log of its own keeps the lines of this preparation out of the ones the test
             // examines.
             engine::Log quiet;
             quiet.setEcho(false);
             PrefsStore store(p, quiet);
             // 400 values of 200 bytes make 80000 bytes, well over the four 4096-byte pages that
             // the overwriting below needs. The store must be closed before the file is read, so
             // that the data is in the main file and not in the log beside it.
             for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(200, 'v'));
             store.flush();
         }
         std::string bytes = readBytes(p);
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites bytes 8192 to 16383, the third and fourth page. The start of the file stays
         // intact, so it still looks like a database and the damage shows up further in.
         for (std::size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         writeBytes(p, bytes);
     }},
};

}  // namespace

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideWithoutOverwritingAnEarlierOne) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.takeNew();
        std::string firstBytes;
        for (int round = 1; round <= 2; ++round) {
            // Clears the live file and its companions but leaves the file moved aside in round 1,
            // so round 2 has to choose the name ending in 2.
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file_.string() + suffix);
            damage.make(file_);
            // Copied before the store opens the file, since afterwards the path holds a new
            // database.
            const std::string bytes = readBytes(file_);
            const std::string wal =
                fs::exists(file_.string() + "-wal") ? readBytes(file_.string() + "-wal") : "";
            if (round == 1) firstBytes = bytes;
            {
                PrefsStore store(file_, log_);
                EXPECT_TRUE(store.entries().empty());
                store.setInt("Int", round);
                EXPECT_TRUE(store.flush());
            }
            const fs::path aside = file_.string() + ".damaged-" + std::to_string(round);
            EXPECT_TRUE(readBytes(aside) == bytes) << "moved-aside bytes differ";
            if (!wal.empty()) {
                EXPECT_EQ(readBytes(aside.string() + "-wal"), wal);
            }
            const auto lines = log_.takeNew();
            ASSERT_FALSE(lines.empty());
            // The space after the path matters: the moved-aside name begins with the same path, so
            // without it that name alone would satisfy the check.
            EXPECT_NE(lines[0].text.find(file_.string() + " "), std::string::npos) << lines[0].text;
            EXPECT_NE(lines[0].text.find(aside.string()), std::string::npos) << lines[0].text;

            PrefsStore reopened(file_, log_);
            EXPECT_EQ(reopened.getInt("Int"), round);
            // The replacement must be an ordinary database: opening it again logs nothing at all.
            EXPECT_TRUE(log_.takeNew().empty());
        }
        EXPECT_TRUE(readBytes(file_.string() + ".damaged-1") == firstBytes)
            << "the first moved-aside file changed";
    }
}

TEST_F(PrefsStoreTest, ANameTakenByAnEarlierMovedAsideFileIsSkipped) {
    writeBytes(file_.string() + ".damaged-1", "earlier");
    // Here just the log name of number 2 is taken. That must rule out the whole number, because
    // the main file and its log are moved under the same one, which leaves 3.
    writeBytes(file_.string() + ".damaged-2-wal", "earlier log");
    writeBytes(file_, "garbage garbage garbage garbage garbage garbage garbage garbage garbage");
    PrefsStore store(file_, log_);
    EXPECT_EQ(readBytes(file_.string() + ".damaged-1"), "earlier");
    EXPECT_EQ(readBytes(file_.string() + ".damaged-2-wal"), "earlier log");
    EXPECT_TRUE(fs::exists(file_.string() + ".damaged-3"));
    EXPECT_EQ(errorLines(".damaged-3"), 1);
}

TEST_F(PrefsStoreTest, ValuesOfForeignTypesReadAsAbsent) {
    {
        PrefsStore store(file_, log_);
        store.setInt("good", 1);
        store.flush();
    }
    {
        Outside outside(file_);
        // Three values the store has no type for: a fraction, an integer above the 32-bit maximum
        // of 2147483647, and a blob. They are reported together in one line that isn't an error.
        outside.exec("INSERT INTO prefs VALUES ('real', 1.5), ('wide', 5000000000), ('blob', x'00ff')");
    }
    PrefsStore store(file_, log_);
    EXPECT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.getInt("wide", -1), -1);
    EXPECT_TRUE(log_.contains("3 value(s)"));
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(PrefsStoreTest, AFailingFlushIsLoggedOnceAndALaterFlushWritesEverything) {
    {
        PrefsStore store(file_, log_);
        store.setInt("a", 1);
        ASSERT_TRUE(store.flush());

        // Another connection holds the write lock: every write of the store fails, root or not.
        auto locker = std::make_unique<Outside>(file_);
        locker->exec("BEGIN EXCLUSIVE");
        store.setInt("a", 2);
        store.setString("b", "two");
        for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.pendingCount(), 2u);
        EXPECT_EQ(errorLines("could not write"), 1);
        EXPECT_TRUE(log_.contains("locked"));
        EXPECT_EQ(store.getInt("a"), 2);  // the game keeps running on its values

        locker->exec("ROLLBACK");
        locker.reset();
        // Set after the failures, so the next flush must write this key together with the two
        // still pending.
        store.setInt("c", 3);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.pendingCount(), 0u);
        EXPECT_TRUE(log_.contains("works again"));
        // Still the one error from the first failed flush: neither the four repeats nor the
        // recovery message adds another.
        EXPECT_EQ(errorLines(), 1);
    }
    PrefsStore store(file_, log_);
    EXPECT_EQ(store.getInt("a"), 2);
    EXPECT_EQ(store.getString("b"), "two");
    EXPECT_EQ(store.getInt("c"), 3);
}

TEST_F(PrefsStoreTest, AFileThatCannotBeCreatedIsCreatedByALaterFlush) {
    // The folder is a regular file, so nothing can be created below it (root included).
    writeBytes(dir_ / "blocker", "x");
    const fs::path file = dir_ / "blocker" / "prefs.sqlite";
    {
        PrefsStore store(file, log_);
        EXPECT_EQ(errorLines(file.string()), 1);
        store.setInt("Int", 5);
        EXPECT_EQ(store.getInt("Int"), 5);
        for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(store.flush());
        EXPECT_EQ(errorLines(), 1);
        EXPECT_EQ(readBytes(dir_ / "blocker"), "x");

        // Nothing was stored, so what was set in the meantime is what the file gets.
        fs::remove(dir_ / "blocker");
        store.setInt("Int", 6);
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(log_.contains("works again"));
    }
    PrefsStore store(file, log_);
    // The file holds 6, the value at the time of the flush that worked, and not the 5 from the
    // failed ones.
    EXPECT_EQ(store.getInt("Int"), 6);
    EXPECT_EQ(errorLines(), 1);
}
