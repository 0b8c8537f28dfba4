/*
 * Answers what the game asks of the system. The memory figure comes from the first source that has
 * one: the override, the browser's figure in a page build, the kernel's memory table, then the
 * page counts. Opening an address records it first, then checks its form only to decide on a
 * warning.
 */
#include "engine/platform/Platform.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"

namespace engine {

int Platform::systemMemoryMB() const {
    if (memoryOverride_) return *memoryOverride_;
#ifdef __EMSCRIPTEN__
    // In the page the system's figures are the page's own memory; the browser tells the device's,
    // in gigabytes (rounded, and at most 8 in some browsers).
    const int device =
        EM_ASM_INT({ return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0; });
    if (device > 0) return device;
#endif
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    // Each pass reads a name and a number: "MemTotal: 2048000" gives 2000. A missing file or a
    // non-number ends the loop, leaving the answer to sysconf.
    while (in >> key >> kb) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        // Drops the unit, which would otherwise be read as the next name and end the loop.
        in.ignore(256, '\n');
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure; 0 means unknown.
    return pages > 0 && pageSize > 0
               ? static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024))
               : 0;
}

const std::string& Platform::groupSeparator() const {
    if (!groupSeparator_) groupSeparator_ = NumberFormat::currentGroupSeparator();
    return *groupSeparator_;
}

bool Platform::wellFormedUrl(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // Without the cast, UTF-8 bytes could be negative where char is signed and count as control
    // characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

void Platform::openUrl(const std::string& url) {
    opened_.push_back(url);
    if (log_ && !wellFormedUrl(url)) {
        log_->warning(url.empty() ? std::string("platform: opening an empty address")
                                  : "platform: opening a malformed address \"" + url + "\"");
    }
    if (opener_) opener_(url);
}

}  // namespace engine
