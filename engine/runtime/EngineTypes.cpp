#include "engine/runtime/EngineTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

void EngineTypes::registerAll(TypeRegistry& types) {
    types.add<ShapeRenderer>("ShapeRenderer");
    types.add<Camera>("Camera");
}

}  // namespace engine
