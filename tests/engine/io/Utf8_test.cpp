#include "engine/io/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

struct Utf8Case {
    std::string_view text;
    std::optional<std::size_t> firstInvalid;
};

TEST(Utf8, FindsTheFirstMalformedSequence) {
    using namespace std::string_view_literals;
    const Utf8Case cases[] = {
        {""sv, std::nullopt},
        {"plain ASCII"sv, std::nullopt},
        {"Caf\xC3\xA9"sv, std::nullopt},
        {"\xE2\x82\xAC"sv, std::nullopt},              // U+20AC
        {"\xED\x9F\xBF\xEE\x80\x80"sv, std::nullopt},  // U+D7FF and U+E000, either side of the surrogates
        {"\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF"sv, std::nullopt},  // U+1D11E, U+10FFFF
        {"\x00z"sv, std::nullopt},                             // NUL is a valid character
        {"\x80"sv, 0},                                         // lone continuation byte
        {"a\xC0\xAF"sv, 1},                                    // overlong '/'
        {"ab\xC1\xBF"sv, 2},                                   // overlong
        {"\xE0\x80\xAF"sv, 0},                                 // overlong 3-byte form
        {"\xF0\x80\x80\xAF"sv, 0},                             // overlong 4-byte form
        {"x\xED\xA0\x80"sv, 1},                                // surrogate U+D800
        {"\xF4\x90\x80\x80"sv, 0},                             // past U+10FFFF
        {"\xF5\x80\x80\x80"sv, 0},
        {"\xFF"sv, 0},
        {"ok\xC3"sv, 2},  // cut short at the end
        {"ok\xE2\x82"sv, 2},
        {"\xE2\x28\xA1"sv, 0},      // bad second byte
        {"\xE2\x82\x28"sv, 0},      // bad third byte
        {"\xF0\x9D\x84\x28"sv, 0},  // bad fourth byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(engine::Utf8::firstInvalid(c.text), c.firstInvalid);
    }
}

}  // namespace
