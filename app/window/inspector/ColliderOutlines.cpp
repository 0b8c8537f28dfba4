/*
 * Turns a collider's shape into line segments in screen pixels. segments() describes the shape in
 * its local space, and Lines carries each end through the object's pose and the camera, cuts off
 * what lies behind the camera and appends the rest to the result. Curves are chains of short
 * straight lines, so they are cut in the same way.
 */
#include "app/window/inspector/ColliderOutlines.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/CameraView.h"

namespace app {

namespace {

// Steps of a full circle; ring() takes a proportional share for an arc, so a half circle gets 16.
constexpr int kRingSteps = 32;
constexpr float kPi = 3.14159265f;
// Clip-space w below which a point counts as behind the camera.
constexpr float kNearW = 1e-3f;

class Lines {
  public:
    // Copies the pose once for all lines of the shape, but keeps `out` by reference, so the vector
    // must outlive this object.
    Lines(const engine::CameraView& view, glm::vec2 screen, const engine::Collider& c,
          std::vector<ColliderOutlines::Segment>& out)
        : viewProjection_(view.viewProjection()), screen_(screen), out_(out) {
        const engine::Transform& t = c.object().transform();
        position_ = t.position();
        rotation_ = t.rotation();
        scale_ = t.lossyScale();
        center_ = c.center;
    }

    // A line between two points of the shape (relative to its centre, before the pose's scale).
    void line(glm::vec3 a, glm::vec3 b) {
        glm::vec4 p = clip(a), q = clip(b);
        if (p.w < kNearW && q.w < kNearW) return;
        // Cut at the near side, where the part behind the camera begins.
        if (p.w < kNearW) p = q + (p - q) * ((q.w - kNearW) / (q.w - p.w));
        if (q.w < kNearW) q = p + (q - p) * ((p.w - kNearW) / (p.w - q.w));
        out_.push_back({toScreen(p), toScreen(q)});
    }
    // A ring of `radius` about the origin offset by `at`, in the plane of axes u and v.
    void ring(glm::vec3 at, glm::vec3 u, glm::vec3 v, float radius, float from = 0, float to = 2 * kPi) {
        const int steps = std::max(2, static_cast<int>(kRingSteps * (to - from) / (2 * kPi)));
        glm::vec3 last = at + radius * (std::cos(from) * u + std::sin(from) * v);
        for (int i = 1; i <= steps; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            const glm::vec3 next = at + radius * (std::cos(a) * u + std::sin(a) * v);
            line(last, next);
            last = next;
        }
    }

  private:
    glm::vec4 clip(glm::vec3 local) const {
        // The centre is scaled and rotated with the shape, and the position is added last. Unequal
        // scales stretch the outline, so a sphere's rings become ellipses.
        const glm::vec3 world = position_ + rotation_ * (scale_ * (center_ + local));
        return viewProjection_ * glm::vec4(world, 1);
    }
    glm::vec2 toScreen(const glm::vec4& c) const {
        // Maps -1..1 to pixels with y turned over, since screen rows count downwards: (0, 0) lands
        // in the middle and y = 1 on the top row.
        return {(c.x / c.w * 0.5f + 0.5f) * screen_.x, (0.5f - c.y / c.w * 0.5f) * screen_.y};
    }

    glm::mat4 viewProjection_;
    glm::vec2 screen_;
    std::vector<ColliderOutlines::Segment>& out_;
    glm::vec3 position_, scale_, center_;
    glm::quat rotation_;
};

}  // namespace

std::vector<ColliderOutlines::Segment> ColliderOutlines::segments(const engine::CameraView& view,
                                                                  glm::vec2 screen,
                                                                  const engine::Collider& c) {
    std::vector<Segment> out;
    Lines lines(view, screen, c, out);
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    switch (c.shape) {
        case engine::ColliderShape::Kind::Box: {
            const glm::vec3 h = c.size * 0.5f;
            for (int axis = 0; axis < 3; ++axis) {
                // The four edges along this axis.
                for (int corner = 0; corner < 4; ++corner) {
                    // The two bits of `corner` choose the low or high side on the other two axes.
                    // For axis 0 and corner 1 the edge runs from -x to +x at +y, -z; three axes
                    // with four corners give the box's 12 edges.
                    glm::vec3 a = -h, b = -h;
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    if (corner & 1) a[u] = b[u] = h[u];
                    if (corner & 2) a[v] = b[v] = h[v];
                    b[axis] = h[axis];
                    lines.line(a, b);
                }
            }
            break;
        }
        case engine::ColliderShape::Kind::Sphere:
            lines.ring({}, x, y, c.radius);
            lines.ring({}, y, z, c.radius);
            lines.ring({}, z, x, c.radius);
            break;
        case engine::ColliderShape::Kind::Capsule: {
            // Standing along y: the rings where the caps meet the sides, the sides, the caps' arcs.
            const float half = std::max(c.height * 0.5f - c.radius, 0.0f);
            // The caps' centres: a height of 2 and a radius of 0.5 put them at y = 0.5 and -0.5,
            // so the caps end at 1 and -1. A height below twice the radius puts both at the
            // centre, which leaves a sphere.
            const glm::vec3 top{0, half, 0}, bottom{0, -half, 0};
            lines.ring(top, z, x, c.radius);
            lines.ring(bottom, z, x, c.radius);
            for (const glm::vec3 side : {x, -x, z, -z})
                lines.line(top + c.radius * side, bottom + c.radius * side);
            // With y as the second axis, angles from 0 to pi give the upper half circle and those
            // from pi to 2 pi the lower one.
            lines.ring(top, x, y, c.radius, 0, kPi);
            lines.ring(top, z, y, c.radius, 0, kPi);
            lines.ring(bottom, x, y, c.radius, kPi, 2 * kPi);
            lines.ring(bottom, z, y, c.radius, kPi, 2 * kPi);
            break;
        }
    }
    return out;
}

}  // namespace app
