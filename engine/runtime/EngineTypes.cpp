/*
 * Binds the engine's component classes listed here to string names in a TypeRegistry, the kind of
 * table that scene loading searches when it meets a component's "type".
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MotionLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FallGuard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/StaticGeometry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawing.h"

namespace engine {

// The strings are what scene files write: after a change to one, files that still use the old name
// fail with "unknown component type". A component class must be registered before a scene file can
// name it.
void EngineTypes::registerAll(TypeRegistry& types) {
    types.add<ShapeRenderer>("ShapeRenderer");
    types.add<StaticGeometry>("StaticGeometry");
    types.add<Camera>("Camera");
    types.add<Animator>("Animator");
    types.add<Collider>("Collider");
    types.add<Rigidbody>("Rigidbody");
    types.add<VehicleBody>("VehicleBody");
    types.add<FallGuard>("FallGuard");
    types.add<AudioSource>("AudioSource");
    types.add<MotionLoop>("MotionLoop");
    types.add<Canvas>("Canvas");
    types.add<Panel>("Panel");
    types.add<Text>("Text");
    types.add<Button>("Button");
    types.add<UiDrawing>("UiDrawing");
}

}  // namespace engine
