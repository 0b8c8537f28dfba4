#include "engine/render/ShapeRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool ShapeRenderer::isVisible() const {
    const auto* render = findService<RenderSystem>();
    return render && render->isVisible(*this);
}

void ShapeRenderer::onEnable() {
    if (auto* render = findService<RenderSystem>()) render->shapeEnabled(*this);
}

void ShapeRenderer::onDisable() {
    if (auto* render = findService<RenderSystem>()) render->shapeDisabled(*this);
}

void ShapeRenderer::reflect(TypeBuilder<ShapeRenderer>& b) {
    b.field("shape", &ShapeRenderer::shape)
        .field("size", &ShapeRenderer::size)
        .field("center", &ShapeRenderer::center)
        .field("color", &ShapeRenderer::color)
        .field("castShadows", &ShapeRenderer::castShadows);
}

}  // namespace engine
