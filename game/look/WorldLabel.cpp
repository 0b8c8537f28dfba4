#include "game/look/WorldLabel.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace game {

std::optional<glm::vec2> WorldLabel::project(const engine::CameraView& view, glm::vec3 point,
                                             float maxDistance, int width, int height) {
    if (glm::length(point - view.position()) > maxDistance) return std::nullopt;
    const glm::vec4 clip = view.viewProjection() * glm::vec4(point, 1);
    // w is the depth ahead of the camera; at or behind it the division would mirror the point.
    if (clip.w <= 1e-3f) return std::nullopt;
    const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    if (std::abs(ndc.x) > 1 || std::abs(ndc.y) > 1) return std::nullopt;
    return glm::vec2{(ndc.x + 1) * 0.5f * static_cast<float>(width),
                     (1 - ndc.y) * 0.5f * static_cast<float>(height)};
}

void WorldLabel::onGUI() {
    // Frozen time is the pause: its menu covers the world, and names would float over it.
    if (text.empty() || world().time().timeScale() == 0) return;
    const auto* render = findService<engine::RenderSystem>();
    const engine::Camera* camera = render ? render->activeCamera() : nullptr;
    auto* ui = findService<engine::UiSystem>();
    if (!camera || !ui) return;
    const int w = render->screenWidth(), h = render->screenHeight();
    const engine::CameraView view(*camera, static_cast<float>(w) / static_cast<float>(h));
    const glm::vec3 base = transform().position();
    glm::vec3 point = base + glm::vec3(0, height, 0);
    auto at = project(view, point, maxDistance, w, h);
    // Close up, the point above a door leaves the top of the screen: the name comes down onto it.
    if (!at) {
        point = base + glm::vec3(0, height * 0.6f, 0);
        at = project(view, point, maxDistance, w, h);
    }
    if (!at) {
        checkedAt_ = -1;  // back on screen later, it looks for walls at once
        return;
    }
    if (behindWall(view.position(), point)) return;
    engine::GuiLabel label;
    const float size = std::max(12.0f, fontScale * static_cast<float>(h));
    label.w = size * static_cast<float>(text.size()) + size * 2;
    label.h = size * 1.6f;
    label.x = at->x - label.w * 0.5f;
    label.y = at->y - label.h * 0.5f;
    label.text = text;
    label.style.fontSize = static_cast<int>(size);
    label.style.alignment = "middle-center";
    label.inWorld = true;
    // A dark copy just behind keeps the name readable over a bright sky or wall.
    const float shadow = std::max(1.0f, size * 0.08f);
    engine::GuiLabel back = label;
    back.x += shadow;
    back.y += shadow;
    back.style.color = {0.05f, 0.04f, 0.03f, 0.9f};
    ui->label(back);
    label.style.color = {color, 1.0f};
    ui->label(label);
}

bool WorldLabel::behindWall(glm::vec3 eye, glm::vec3 point) {
    const std::int64_t frame = world().time().frameCount();
    if (checkedAt_ >= 0 && frame - checkedAt_ < std::max(checkEvery, 1)) return walled_;
    checkedAt_ = frame;
    walled_ = false;
    const auto* physics = findService<engine::PhysicsSystem>();
    const glm::vec3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    // The ray stops a little short: a sign hangs just in front of its own building's wall.
    constexpr float kShort = 0.3f;
    if (!physics || distance <= kShort) return false;
    walled_ = physics->raycast(eye, toPoint / distance, distance - kShort, wallMask, false).has_value();
    return walled_;
}

void WorldLabel::reflect(engine::TypeBuilder<WorldLabel>& b) {
    b.field("text", &WorldLabel::text)
        .field("height", &WorldLabel::height)
        .field("maxDistance", &WorldLabel::maxDistance)
        .field("fontScale", &WorldLabel::fontScale)
        .field("color", &WorldLabel::color)
        .field("wallMask", &WorldLabel::wallMask)
        .field("checkEvery", &WorldLabel::checkEvery);
}

}  // namespace game
