// Fuzz target for the save file decoder: any bytes are either refused with IoError or accepted,
// never a crash, a leak or an allocation the input cannot back; an accepted record lies within
// the codec's bounds, and written again it must read back to the same values, bit for bit.

#include "engine/io/IoError.h"
#include "game/state/PlayerDataCodec.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::PlayerData record;
    try {
        record = game::PlayerDataCodec::decode({data, size});
    } catch (const engine::IoError&) {
        return 0;
    }
    using Codec = game::PlayerDataCodec;
    for (float v : {record.x, record.y, record.z}) {
        if (!(std::fabs(v) <= Codec::kMaxCoordinate)) std::abort();
    }
    if (!(std::fabs(record.r) <= Codec::kMaxHeading)) std::abort();
    if (record.l && record.l->size() > Codec::kMaxLevelBytes) std::abort();
    // An accepted level is valid UTF-8, so writing it cannot throw; if it did, the fuzzer reports it.
    const auto written = game::PlayerDataCodec::encode(record);
    const auto again = game::PlayerDataCodec::decode(written);
    if (!sameBits(again.x, record.x) || !sameBits(again.y, record.y) || !sameBits(again.z, record.z) ||
        !sameBits(again.r, record.r) || again.l != record.l) {
        std::abort();
    }
    return 0;
}
