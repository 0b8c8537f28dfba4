#pragma once
// This process's write counters from /proc/self/io, for benchmarks that report bytes written.

#include <cstdint>
#include <fstream>
#include <string>

namespace bench {

struct IoCounters {
    std::uint64_t wchar = 0;       // bytes handed to write calls
    std::uint64_t writeBytes = 0;  // bytes sent towards the storage device

    static IoCounters read() {
        IoCounters io;
        std::ifstream in("/proc/self/io");
        std::string name;
        std::uint64_t value = 0;
        while (in >> name >> value) {
            if (name == "wchar:") io.wchar = value;
            if (name == "write_bytes:") io.writeBytes = value;
        }
        return io;
    }
};

}  // namespace bench
