#pragma once
// The sky as renderers draw it: a grid over the screen at the far plane whose corners take the
// sky's gradient (Shading::skyGradient), of which only the cells with a corner above the horizon
// are drawn (below it the frame's clear colour, the horizon's, is the sky's); and a small square
// around the sun's direction, coloured by pixel so that its disc keeps its edge.

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class SkyGrid {
  public:
    static constexpr int kRows = 36;
    static constexpr int kColumns = 32;

    SkyGrid();
    // The grid's corners in normalized device coordinates.
    const std::vector<glm::vec2>& points() const { return points_; }
    // The triangles (indices into points()) of the cells that `inverseViewProjection` shows above
    // the horizon seen from `eye`; the list is kept until the next call.
    const std::vector<std::uint32_t>& above(const glm::mat4& inverseViewProjection, glm::vec3 eye);
    // The sun's square, a unit from the eye: the directions to its corners are the sun's
    // (Shading::kToSun) plus or minus each of these two, its half sides.
    static std::array<glm::vec3, 2> sunHalfSides();

  private:
    std::vector<glm::vec2> points_;
    std::vector<std::uint32_t> indices_, drawn_;
    std::vector<unsigned char> isAbove_;
};

}  // namespace engine
