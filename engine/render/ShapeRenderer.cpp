#include "engine/render/ShapeRenderer.h"

namespace engine {

void ShapeRenderer::reflect(TypeBuilder<ShapeRenderer>& b) {
    b.field("shape", &ShapeRenderer::shape)
        .field("size", &ShapeRenderer::size)
        .field("center", &ShapeRenderer::center)
        .field("color", &ShapeRenderer::color);
}

}  // namespace engine
