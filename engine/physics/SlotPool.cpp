/*
 * Reports a failed handle lookup out of line, so the SlotPool template itself needs no fmt.
 */
#include "engine/physics/SlotPool.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

void throwNoSlot(std::string_view what, std::string_view noun, uint32_t index, uint32_t generation) {
    throw std::invalid_argument(fmt::format("{}: no {} {}:{} in this world", what, noun, index, generation));
}

}  // namespace engine
