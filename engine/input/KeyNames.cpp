/*
 * Tells whether a string is one of the engine's key names, by pattern for letters, digits,
 * function keys and keypad digits and by table for the rest.
 */
#include "engine/input/KeyNames.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
// The size must match the list: spare entries would be empty strings, and an empty name would then
// pass as known.
constexpr std::array<std::string_view, 37> kWords{
    "escape",      "space",     "return",     "tab",      "backspace", "delete",    "insert", "home",
    "end",         "page up",   "page down",  "up",       "down",      "left",      "right",  "left shift",
    "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "caps lock", "enter",  "[+]",
    "[-]",         "[*]",       "[/]",        "[.]",      "-",         "=",         "[",      "]",
    ";",           "'",         ",",          ".",        "/"};
constexpr std::string_view kAlsoPunctuation = "\\`";
}  // namespace

bool KeyNames::known(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
        if (kAlsoPunctuation.find(c) != std::string_view::npos) return true;
    }
    // "f1" ... "f12"
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9') {
        if (name.size() == 2) return true;
        // With three characters only "f10" to "f12" pass; "f13" and "f20" are refused here.
        return name[1] == '1' && name[2] >= '0' && name[2] <= '2';
    }
    // "[0]" ... "[9]"
    if (name.size() == 3 && name[0] == '[' && name[2] == ']' && name[1] >= '0' && name[1] <= '9') return true;
    // Other single characters, such as "-" or "[", also end up here.
    return std::find(kWords.begin(), kWords.end(), name) != kWords.end();
}

}  // namespace engine
