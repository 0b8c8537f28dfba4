#pragma once
// A set of physics layers: bit L stands for layer L.

#include <cstdint>

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
