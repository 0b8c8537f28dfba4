#pragma once
// Puts its object back where it last stood safely when it falls below the ground it walks or
// drives on (an edge left open, a gap between floors). While the object stands on solid ground the
// places it stood are kept, a few a second; once it is `drop` below the ground it last stood on,
// with no ground under it, it is set back where it stood a moment before it left the ground, as a
// teleport, which the movers take as a standstill there. A rider comes along with its mount (its
// seat follows); an object whose own solid colliders are all off (a rider, part of its mount) is
// left to what carries it.

#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class FallGuard : public Component {
  public:
    float drop = 3.0f;                 // this far below the last ground stood on is a fall
    LayerMask groundMask{kAllLayers};  // what counts as ground
    int putBacks = 0;                  // falls caught so far

    void update() override;
    static void reflect(TypeBuilder<FallGuard>& b);

    // How long before it last stood, at the least, the place it is put back to was stood on: a
    // walker or a car is put back short of the edge it went over, not on it.
    static constexpr float kSettle = 0.5f;
    // The ground under it is looked for, and the places stood on kept, this often (seconds of game
    // time).
    static constexpr float kEvery = 0.1f;

  private:
    struct Stand {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float ground = 0;  // the ground's height under it
        float time = 0;    // game time
    };
    bool carried() const;
    std::optional<float> groundUnder(glm::vec3 feet) const;
    void keep(const Stand& stand);
    // The index in stands_ of where to put it back; only called with a stand kept.
    std::size_t backTo() const;
    void putBack(std::size_t index);

    // A ring of the latest places stood on; count_ of them are kept, the newest at newest_.
    std::array<Stand, 16> stands_{};
    std::size_t count_ = 0;
    std::size_t newest_ = 0;
    // The ground under it when it last stood, and when that was.
    float lastGround_ = 0;
    float lastStood_ = 0;
    float nextLook_ = 0;  // when the ground is next looked for
};

}  // namespace engine
