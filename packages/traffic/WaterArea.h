#pragma once
// The water a boat may sail on: a simple polygon on the ground plane (x, z corners in world units,
// in order). Written in scene files as [[x, z], [x, z], ...]; a polygon with fewer than three
// corners, no area or crossing edges is refused at load.

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace packages {

class WaterArea {
  public:
    WaterArea() = default;
    // Throws engine::FieldError when the corners do not make a simple polygon with an area.
    explicit WaterArea(std::vector<glm::vec2> corners);

    const std::vector<glm::vec2>& corners() const { return corners_; }
    bool empty() const { return corners_.empty(); }
    // Whether the point (x, z) lies inside; an empty area holds every point.
    bool contains(glm::vec2 p) const;

  private:
    std::vector<glm::vec2> corners_;
};

}  // namespace packages

namespace engine {

template <>
struct FieldTraits<packages::WaterArea> {
    static constexpr const char* kind = "area";
    static void fromJson(const Json& j, packages::WaterArea& v, const RefResolver&);
    static std::string toText(const packages::WaterArea& v);
    static Json toJson(const packages::WaterArea& v, const RefNamer&);
    // "X Z X Z ...": the corners in order.
    static void fromText(std::string_view s, packages::WaterArea& v, const RefResolver&);
};

}  // namespace engine
