#include "engine/platform/Platform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <sstream>
#include "engine/core/NumberFormat.h"

namespace engine {

int Platform::systemMemoryMB() const {
    if (memoryOverride_) return *memoryOverride_;
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (in >> key >> kb) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        in.ignore(256, '\n');
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0
               ? static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024))
               : 0;
}

const std::string& Platform::groupSeparator() const {
    if (!groupSeparator_) groupSeparator_ = NumberFormat::currentGroupSeparator();
    return *groupSeparator_;
}

void Platform::openUrl(const std::string& url) {
    opened_.push_back(url);
    if (!opensForReal_) return;
    // The address is passed as one argument, never through a shell.
    // A short-lived middle process lets the opener run on without leaving a zombie behind.
    const pid_t pid = fork();
    if (pid == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
}

}  // namespace engine
