/*
 * Declares a component whose members start from known defaults and whose static reflect() binds
 * each one to a string key. The enum and its name table come first because the component has a
 * field of that enum type.
 */
#pragma once
// A test component with one reflected field of every kind a scene file can set.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace tests {
enum class Shade { Light, Dark };
}  // namespace tests

// Stands outside namespace tests because a specialisation must be declared in a namespace
// enclosing the template.
template <>
struct engine::EnumNames<tests::Shade> {
    // Kept in enumerator order: Light is 0 and names[0] is "light", Dark is 1 and names[1] is
    // "dark".
    static constexpr std::array<std::string_view, 2> names{"light", "dark"};
};

namespace tests {

class FieldKinds : public engine::Component {
  public:
    std::int32_t count = 0;
    float speed = 0;
    bool on = false;
    std::string title;
    // Starts engaged, so an empty optional differs from an untouched field.
    std::optional<std::string> note = "default";
    glm::vec3 offset{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    engine::LayerMask mask;
    std::array<std::int32_t, 3> slots{};
    std::vector<float> weights;
    engine::Ref<engine::SceneObject> target;
    // FieldKinds is still incomplete here, so Ref must accept an incomplete type.
    engine::Ref<FieldKinds> peer;
    engine::Ref<engine::SceneObject> spot;
    Shade shade = Shade::Light;

    static void reflect(engine::TypeBuilder<FieldKinds>& b) {
        b.field("count", &FieldKinds::count)
            .field("speed", &FieldKinds::speed)
            .field("on", &FieldKinds::on)
            .field("title", &FieldKinds::title)
            .field("note", &FieldKinds::note)
            .field("offset", &FieldKinds::offset)
            .field("turn", &FieldKinds::turn)
            .field("mask", &FieldKinds::mask)
            .field("slots", &FieldKinds::slots)
            .field("weights", &FieldKinds::weights)
            .field("target", &FieldKinds::target)
            .field("peer", &FieldKinds::peer)
            .field("spot", &FieldKinds::spot)
            .field("shade", &FieldKinds::shade);
    }
};

}  // namespace tests
