/*
 * Builds a grid of points and triangles over the screen once, then picks from it, for a given
 * camera, the cells that reach above the eye's height. The selection refills the same buffers, so
 * its result holds only until the next call. The sun's square is worked out apart from the grid,
 * from constants alone.
 */
#include "engine/render/frame/SkyGrid.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Shading.h"

namespace engine {

namespace {
// Half the side of the sun's square, a unit away: a little more than the tangent of the glow's
// angular radius, so the square holds all of it.
const float kSunHalfSide = 1.05f * std::tan(std::acos(Shading::kSunGlow));
}  // namespace

SkyGrid::SkyGrid() {
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c <= kColumns; ++c) {
            points_.emplace_back(-1.0f + 2.0f * static_cast<float>(c) / kColumns,
                                 -1.0f + 2.0f * static_cast<float>(r) / kRows);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const auto at = [](int row, int column) {
                return static_cast<std::uint32_t>(row * (kColumns + 1) + column);
            };
            // Entries 0, 1, 2 and 5 are the cell's four distinct corners, which above() relies on;
            // 3 and 4 repeat the diagonal's ends.
            indices_.insert(indices_.end(), {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r, c),
                                             at(r + 1, c + 1), at(r + 1, c)});
        }
    }
}

const std::vector<std::uint32_t>& SkyGrid::above(const glm::mat4& inverseViewProjection, glm::vec3 eye) {
    isAbove_.resize(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const glm::vec4 far = inverseViewProjection * glm::vec4(points_[i], 1, 1);
        // Dividing by w gives the far-plane point in world space, so its height can be compared
        // with the eye's.
        isAbove_[i] = far.y / far.w - eye.y > 0;
    }
    drawn_.clear();
    for (std::size_t cell = 0; cell * 6 < indices_.size(); ++cell) {
        const std::uint32_t* corners = &indices_[cell * 6];
        if (isAbove_[corners[0]] || isAbove_[corners[1]] || isAbove_[corners[2]] || isAbove_[corners[5]])
            drawn_.insert(drawn_.end(), corners, corners + 6);
    }
    return drawn_;
}

std::array<glm::vec3, 2> SkyGrid::sunHalfSides() {
    // A sun straight overhead would make this cross product zero, leaving nothing to normalize.
    const glm::vec3 right = glm::normalize(glm::cross(Shading::kToSun, glm::vec3(0, 1, 0))) * kSunHalfSide;
    const glm::vec3 up = glm::normalize(glm::cross(right, Shading::kToSun)) * kSunHalfSide;
    return {right, up};
}

}  // namespace engine
