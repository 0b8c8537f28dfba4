/*
 * Compares NumberFormat with a tab-separated table of reference rows, then with chosen edge cases
 * for grouping, fixed decimals and composite formats. The locale tests work on the process itself:
 * they compile locales into a temporary folder, point LOCPATH at it and change the locale
 * variables. EnvGuard puts those variables back and LocaleFolder deletes the folder when a test
 * ends, whichever way it ends. Where the locales cannot be built, these tests skip themselves.
 */
#include "engine/core/NumberFormat.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using engine::NumberFormat;

namespace {

struct VectorRow {
    std::string format, culture, input, output;
    int line;
};

// Returns one entry for each data line that has four columns. A missing file or a line with
// another column count is reported as a test failure, but reading goes on, so one bad line does
// not hide the others.
std::vector<VectorRow> readNumberVectors() {
    std::ifstream in(std::string(KS_VECTORS_DIR) + "/number-formats.tsv", std::ios::binary);
    EXPECT_TRUE(in) << "number-formats.tsv not found under " << KS_VECTORS_DIR;
    std::vector<VectorRow> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the header and blank lines are skipped, so the number in a failure
        // message matches the line in the table.
        ++number;
        if (number == 1 || line.empty()) continue;  // header
        std::vector<std::string> cols;
        std::stringstream fields(line);
        // getline yields nothing after a trailing tab, so a row whose last column is empty counts
        // three columns and is reported.
        for (std::string col; std::getline(fields, col, '\t');) cols.push_back(col);
        EXPECT_EQ(cols.size(), 4u) << "line " << number;
        if (cols.size() == 4) rows.push_back({cols[0], cols[1], cols[2], cols[3], number});
    }
    return rows;
}

}  // namespace

TEST(NumberFormat, MatchesEveryReferenceRow) {
    // The game's group separators for the vectors' cultures: fr-FR uses the no-break space U+00A0.
    const std::map<std::string, std::string> separators = {
        {"invariant", ","}, {"de-DE", "."}, {"fr-FR", "\xC2\xA0"}};
    int groupedRows = 0;
    int frameRows = 0;
    for (const auto& row : readNumberVectors()) {
        SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.input);
        if (row.format == "#,##0") {
            ASSERT_TRUE(separators.count(row.culture)) << "unknown culture " << row.culture;
            const std::string& separator = separators.at(row.culture);
            EXPECT_EQ(NumberFormat::grouped(std::stoi(row.input), separator), row.output);
            // The same through a composite item (these whole numbers are exact as floats).
            EXPECT_EQ(NumberFormat::composite("{0:#,##0}", {std::stof(row.input)}, separator), row.output);
            ++groupedRows;
        } else if (row.format == "{0:0.0} ms ({1:0.} fps)") {
            // Only the invariant culture appears for this format; its decimal point is '.'.
            ASSERT_EQ(row.culture, "invariant");
            // The input column holds both arguments, milliseconds first, separated by white space.
            std::istringstream args(row.input);
            std::string ms, fps;
            args >> ms >> fps;
            const float msValue = std::strtof(ms.c_str(), nullptr);
            const float fpsValue = std::strtof(fps.c_str(), nullptr);
            EXPECT_EQ(NumberFormat::composite(row.format, {msValue, fpsValue}), row.output);
            // frameRate must give the same text as the composite format spelled out in the row.
            EXPECT_EQ(NumberFormat::frameRate(msValue, fpsValue), row.output);
            ++frameRows;
        } else {
            ADD_FAILURE() << "unknown format " << row.format;
        }
    }
    // Fixed totals make a shortened table fail; without them, rows that vanished would simply not
    // be checked. Adding rows to the table means changing these numbers.
    EXPECT_EQ(groupedRows, 36);
    EXPECT_EQ(frameRows, 11);
}

TEST(NumberFormat, GroupedCoversTheInt32RangeUnderAnySeparator) {
    struct Case {
        std::int32_t value;
        const char* comma;
        const char* narrowSpace;  // a multi-byte separator
    };
    // The three-digit values show that no separator follows the sign: -999 stays as it is rather
    // than becoming "-,999". INT32_MIN is included because its positive counterpart does not fit
    // in an int32.
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1\u202F000"},
        {1234567, "1,234,567", "1\u202F234\u202F567"},
        {-5000, "-5,000", "-5\u202F000"},
        {-999, "-999", "-999"},
        {INT32_MIN, "-2,147,483,648", "-2\u202F147\u202F483\u202F648"},
        {INT32_MAX, "2,147,483,647", "2\u202F147\u202F483\u202F647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormat::grouped(c.value, ","), c.comma);
        EXPECT_EQ(NumberFormat::grouped(c.value, "\u202F"), c.narrowSpace);
    }
}

TEST(NumberFormat, FixedRoundsTheFloatsSevenDigitsHalfAwayFromZero) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // Rounding happens twice, first to seven significant digits and then to the decimals asked
    // for. 16.65f first becomes 16.65000 and then 16.7, where rounding the stored 16.64999...
    // directly would give 16.6. 123456789.0f is stored as 123456792, which seven digits turn into
    // 123456800.
    const Case cases[] = {
        {16.65f, 1, "16.7"},  // the float is 16.64999..., its 7 digits 16.65000
        {0.25f, 1, "0.3"},    // an exact tie goes away from zero
        {-0.25f, 1, "-0.3"},
        {-0.04f, 1, "0.0"},  // rounds to zero: no sign
        {-0.0f, 0, "0"},
        {9.96f, 1, "10.0"},  // carry into a new integer digit
        {0.5f, 0, "1"},
        {0.0004f, 1, "0.0"},           // far below the last place
        {10000005.0f, 0, "10000010"},  // 8 digits: the 7-digit step itself rounds half up
        {123456789.0f, 1, "123456800.0"},
        {-INFINITY, 1, "-Infinity"},
        {3.0f, 3, "3.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormat::fixed(c.value, c.decimals), c.text) << c.value << " decimals " << c.decimals;
    }
}

namespace {

// Sets or clears locale variables for one test and puts the old values back.
class EnvGuard {
  public:
    EnvGuard() {
        for (const char* name : kNames) {
            // The value is copied into a string because a later setenv may invalidate the pointer
            // getenv returned. An unset variable is kept as nullopt, distinct from one set to an
            // empty string.
            const char* v = std::getenv(name);
            saved_[name] = v != nullptr ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) set(name.c_str(), value);
    }
    // A nullopt removes the variable, while an empty string leaves it set but empty. The change is
    // process-wide and is undone only if an EnvGuard was created beforehand.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    // Only the variables listed here are restored, so a test that changes another one must add it,
    // or the change carries over into later tests.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};
    std::map<std::string, std::optional<std::string>> saved_;
};

// Compiles real locales from the C library's sources into a private folder (LOCPATH), since the
// test machine need not have any but C installed.
class LocaleFolder {
  public:
    LocaleFolder() {
        // mkdtemp writes the final name over the X characters, hence a writable array rather than
        // a string literal. If it fails, dir_ stays empty and add() returns false.
        char pattern[] = "/tmp/ks-locales-XXXXXX";
        if (mkdtemp(pattern) != nullptr) dir_ = pattern;
    }
    ~LocaleFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    // True when `input` (e.g. de_DE) in `charset` now exists as `name`.
    bool add(const std::string& input, const std::string& charset, const std::string& name) {
        if (dir_.empty()) return false;
        const std::string command =
            "localedef -i " + input + " -f " + charset + " " + dir_ + "/" + name + " >/dev/null 2>&1";
        // The exit status is not consulted because localedef can report failure for mere warnings
        // after it has written the locale. Whether the output exists decides the result.
        std::system(command.c_str());
        return std::filesystem::exists(dir_ + "/" + name);
    }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
};

// The C library's newlocale leaks its copy of LOCPATH on each call; only these tests set LOCPATH.
template <typename F>
std::string withoutLeakCheck(F lookup) {
#ifdef __SANITIZE_ADDRESS__
    // Allocations made from here until __lsan_enable are left out of the leak report, so only the
    // lookup sits between the two calls.
    __lsan_disable();
#endif
    std::string separator = lookup();
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
    return separator;
}

}  // namespace

TEST(NumberFormat, GroupSeparatorComesFromTheNamedLocale) {
    // Must exist before LOCPATH is set below, since it restores the values it found on
    // construction.
    EnvGuard env;
    LocaleFolder locales;
    if (!locales.add("de_DE", "UTF-8", "de_DE.UTF-8") || !locales.add("fr_FR", "UTF-8", "fr_FR.UTF-8") ||
        !locales.add("fr_FR", "ISO-8859-1", "fr_FR.ISO-8859-1")) {
        GTEST_SKIP() << "localedef or the locale sources are missing";
    }
    setenv("LOCPATH", locales.dir().c_str(), 1);
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "."},
        {"fr_FR.UTF-8", "\u202F"},       // the C library's French differs from the vectors' U+00A0
        {"fr_FR.ISO-8859-1", "\u00A0"},  // a Latin-1 byte 0xA0, returned as UTF-8
        {"C", ","},
        {"POSIX", ","},
        {"C.UTF-8", ","},
        {"xx_YY.UTF-8", ","},  // unknown
    };
    for (const auto& [name, separator] : cases) {
        EXPECT_EQ(withoutLeakCheck([&] { return NumberFormat::localeGroupSeparator(name); }), separator)
            << name;
    }
}

TEST(NumberFormat, CurrentGroupSeparatorFollowsTheLocaleVariablesInOrder) {
    EnvGuard env;
    LocaleFolder locales;
    if (!locales.add("de_DE", "UTF-8", "de_DE.UTF-8"))
        GTEST_SKIP() << "localedef or the locale sources are missing";
    setenv("LOCPATH", locales.dir().c_str(), 1);
    using Var = std::optional<std::string>;
    struct Case {
        Var lcAll, lcNumeric, lang;
        const char* separator;
    };
    // The first variable in the order LC_ALL, LC_NUMERIC, LANG that is set and not empty decides.
    // In the second row LC_ALL is C, so the comma wins although both others name the German
    // locale. With none of them set, the result is a comma too.
    const Case cases[] = {
        {"de_DE.UTF-8", "C", "C", "."},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", ","},
        {"", "de_DE.UTF-8", "C", "."},  // an empty variable counts as unset
        {std::nullopt, std::nullopt, "de_DE.UTF-8", "."},
        {std::nullopt, "C", "de_DE.UTF-8", ","},
        {std::nullopt, std::nullopt, std::nullopt, ","},
    };
    for (const auto& c : cases) {
        // All three are written on each pass, so nothing from the previous row remains.
        EnvGuard::set("LC_ALL", c.lcAll);
        EnvGuard::set("LC_NUMERIC", c.lcNumeric);
        EnvGuard::set("LANG", c.lang);
        EXPECT_EQ(withoutLeakCheck([] { return NumberFormat::currentGroupSeparator(); }), c.separator)
            << c.lcAll.value_or("-") << " / " << c.lcNumeric.value_or("-") << " / " << c.lang.value_or("-");
    }
}

TEST(NumberFormat, CompositeReplacesEveryItemAndKeepsTheRest) {
    struct Case {
        const char* format;
        std::vector<float> args;
        const char* text;
    };
    // Items may repeat and appear in any order. Doubled braces become single ones: in "{{{0:0}}}
    // {{x}}" the outer pairs turn into literal braces and the item between them rounds 2.5 to 3.
    // An item without a format shows up to seven digits, switches to an exponent for 1e9f and
    // 0.00001f, and drops the sign of negative zero.
    const Case cases[] = {
        {"{1:0.} fps, {0:0.0} ms, again {1:0.}", {20.0f, 50.0f}, "50 fps, 20.0 ms, again 50"},
        {"{{{0:0}}} {{x}}", {2.5f}, "{3} {x}"},
        {"{0:0.000}", {-1.0005f}, "-1.001"},  // the float's 7 digits are 1.000500
        {"{0:#,##0} coins", {-1234567.5f}, "-1,234,568 coins"},
        {"{0:#,##0}", {INFINITY}, "Infinity"},
        {"{0} / {1} / {2} / {3}", {16.666666f, 1e9f, 0.00001f, -0.0f}, "16.66667 / 1E+09 / 1E-05 / 0"},
        {"{0}", {NAN}, "NaN"},
        {"no items", {}, "no items"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::composite(c.format, std::span<const float>(c.args)), c.text) << c.format;
    }
}

TEST(NumberFormat, CompositeRejectsFormatsItCannotRead) {
    // Each format is tried with a single argument, so "{1}" fails for its index while the others
    // fail for their syntax.
    const char* bad[] = {"{0",       "{}",       "{a}",       "}",    "{1}",
                         "{0:0.0x}", "{0:#.##}", "{0,5:0.0}", "{-1}", "{0:}x{"};
    for (const char* format : bad) {
        EXPECT_THROW(NumberFormat::composite(format, {1.0f}), std::invalid_argument) << format;
    }
}
