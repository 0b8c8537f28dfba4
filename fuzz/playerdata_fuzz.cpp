// Fuzz target for the save file decoder: any bytes are either refused with IoError or accepted,
// never a crash, a leak or an allocation the input cannot back; and an accepted record written
// again must read back to the same values, bit for bit.

#include "engine/io/IoError.h"
#include "engine/io/PlayerDataCodec.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PlayerDataRecord record;
    try {
        record = engine::PlayerDataCodec::decode({data, size});
    } catch (const engine::IoError&) {
        return 0;
    }
    // An accepted level is valid UTF-8, so writing it cannot throw; if it did, the fuzzer reports it.
    const auto written = engine::PlayerDataCodec::encode(record);
    const auto again = engine::PlayerDataCodec::decode(written);
    if (!sameBits(again.x, record.x) || !sameBits(again.y, record.y) || !sameBits(again.z, record.z) ||
        !sameBits(again.r, record.r) || again.l != record.l) {
        std::abort();
    }
    return 0;
}
