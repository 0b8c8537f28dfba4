/*
 * Hashes the run's seed and the car's starting x and z into an index into colors, then walks the
 * car's transform tree and swaps the body's colour for the chosen paint. Without a body shape or
 * any colours the car stays as it is.
 */
#include "game/look/CarPaint.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/runtime/EngineConfig.h"

namespace game {

namespace {
void repaint(engine::Transform& t, glm::vec3 from, glm::vec3 to) {
    for (auto* shape : t.object().getComponents<engine::ShapeRenderer>()) {
        // An exact comparison: even a slightly different shade is left alone. `from` is a copy, so
        // repainting the body itself does not disturb the later comparisons.
        if (shape->color == from) shape->color = to;
    }
    for (engine::Transform* child : t.children()) repaint(*child, from, to);
}
}  // namespace

std::size_t CarPaint::pick(std::uint32_t seed, glm::vec3 position, std::size_t count) {
    if (count == 0) return 0;
    // A small integer hash of the seed and the decimetre the car starts on.
    std::uint32_t h = seed * 0x9E3779B1u;
    for (float v : {position.x, position.z}) {
        // The signed step lets negative coordinates wrap predictably: -0.5 floors to -5, which
        // becomes 4294967291.
        h ^= static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(v * 10.0f))) + 0x7F4A7C15u +
             (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    return h % count;
}

void CarPaint::start() {
    auto* body = object().getComponent<engine::ShapeRenderer>();
    if (!body || colors.empty()) return;
    const auto* config = findService<engine::EngineConfig>();
    const std::uint32_t seed = config ? config->seed : 1;
    const glm::vec3 paint = colors[pick(seed, transform().position(), colors.size())];
    repaint(transform(), body->color, paint);
}

}  // namespace game
