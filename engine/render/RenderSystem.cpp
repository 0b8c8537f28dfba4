/*
 * Holds the enabled cameras and shapes, turns shapes into draw items, and has captures drawn and
 * written. Shapes enter and leave the lists singly, while dirty flags tell sceneItems() what to
 * rebuild, so static items outlive the frame and moving ones are made anew. What sceneItems()
 * returns refers to this object's own buffers and holds only until the next call. Requested
 * captures queue up until present() writes them.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/io/IoError.h"
#include "engine/render/BlobShadows.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

namespace {
// The scale goes into the extents and the centre's offset, not the matrix: a size of 2 under a
// scale of -3 gives an extent of 6.
DrawItem itemOf(const ShapeRenderer& r, ShapeKind kind) {
    const Transform& t = r.transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    DrawItem item;
    item.kind = kind;
    item.extents = glm::abs(r.size) * scale;
    // Applied right to left: the offset to the centre is along the shape's own axes, so it turns
    // with the rotation.
    item.model = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
                 glm::translate(glm::mat4(1), r.center * scale);
    item.color = r.color;
    item.boundsCenter = glm::vec3(item.model[3]);
    // Half the box's diagonal, which encloses it at any rotation: extents 3, 4, 12 give 6.5.
    item.boundsRadius = 0.5f * glm::length(item.extents);
    item.source = &r;
    item.isStatic = r.isStatic;
    item.castsShadow = r.castShadows;
    const Transform* top = &t;
    while (top->parent()) top = top->parent();
    item.group = top;
    return item;
}
}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {}

// Defined here because the unique_ptr needs FrameDrawer's full type, which the header only
// declares.
RenderSystem::~RenderSystem() = default;

void RenderSystem::setScreenSize(int width, int height) {
    // At least 1, so the aspect ratio never divides by zero.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void RenderSystem::cameraEnabled(Camera& camera) {
    // Removed first, so enabling a camera again moves it to the end instead of listing it twice.
    cameraDisabled(camera);
    cameras_.emplace_back(&camera);
}

void RenderSystem::cameraDisabled(Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == &camera; });
}

Camera* RenderSystem::activeCamera() const {
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it) {
        if (Camera* c = it->get(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

const CameraView* RenderSystem::activeView() const {
    const Camera* camera = activeCamera();
    if (!camera) return nullptr;
    return &activeView_.of(*camera, static_cast<float>(width_) / static_cast<float>(height_));
}

bool RenderSystem::isVisible(const ShapeRenderer& renderer) const {
    if (!renderer.isActiveAndEnabled()) return false;
    const DrawItem item = itemOf(renderer, renderer.shape);
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    // Only ever grows. After a camera leaves, the others may meet another's cache, which just
    // makes its view again when the values differ.
    if (cameraViews_.size() < cameras_.size()) cameraViews_.resize(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        const Camera* c = cameras_[i].get();
        if (c && c->isActiveAndEnabled() &&
            cameraViews_[i].of(*c, aspect).sees(item.boundsCenter, item.boundsRadius)) {
            return true;
        }
    }
    return false;
}

void RenderSystem::shapeEnabled(ShapeRenderer& shape) {
    shape.renderSlot_ = shapes_.size();
    shapes_.emplace_back(&shape);
    if (shape.isStatic) {
        // While movingDirty_ is set no slot is given out, as sceneItems() will rebuild the list
        // and number it.
        staticsDirty_ = true;
    } else if (!movingDirty_) {
        // Shapes that blink (a coin's glint) come and go all the time: kept in step one by one.
        shape.movingSlot_ = movingShapes_.size();
        movingShapes_.emplace_back(&shape);
    }
}

void RenderSystem::shapeDisabled(ShapeRenderer& shape) {
    const std::size_t slot = shape.renderSlot_;
    // A shape that is not listed, such as one disabled twice, is left alone.
    if (slot >= shapes_.size() || shapes_[slot].get() != &shape) return;
    // The last entry fills the gap, so removal needs no search: with four shapes, removing slot 1
    // moves slot 3 there, and that shape must learn its new slot.
    shapes_[slot] = shapes_.back();
    if (ShapeRenderer* moved = shapes_[slot].get()) moved->renderSlot_ = slot;
    shapes_.pop_back();
    if (shape.isStatic) staticsDirty_ = true;
    const std::size_t at = shape.movingSlot_;
    // The slot may be out of date, so it counts only if this very shape is found there.
    if (!movingDirty_ && at < movingShapes_.size() && movingShapes_[at].get() == &shape) {
        movingShapes_[at] = movingShapes_.back();
        if (ShapeRenderer* moved = movingShapes_[at].get()) moved->movingSlot_ = at;
        movingShapes_.pop_back();
    }
}

void RenderSystem::markStatic(ShapeRenderer& shape) {
    if (shape.isStatic) return;
    shape.isStatic = true;
    // Both lists change: the shape leaves the moving ones and needs an item among the statics.
    staticsDirty_ = movingDirty_ = true;
}

SceneItems RenderSystem::sceneItems() const {
    if (movingDirty_) {
        movingShapes_.clear();
        for (const auto& ref : shapes_) {
            if (ShapeRenderer* r = ref.get(); r && !r->isStatic) {
                r->movingSlot_ = movingShapes_.size();
                movingShapes_.push_back(ref);
            }
        }
        movingDirty_ = false;
    }
    moving_.clear();
    for (const auto& ref : movingShapes_) {
        const ShapeRenderer* r = ref.get();
        if (!r) continue;
        if (r->isStatic) {
            // Marked static by a hand that did not say so (the field is open to scenes and code).
            staticsDirty_ = movingDirty_ = true;
            // Starts over at most once more: the rebuilt list leaves static shapes out.
            return sceneItems();
        }
        moving_.push_back(itemOf(*r, r->shape));
    }
    // A static shape's pose, size and colour are read only here; later changes to them don't show
    // until the statics are next marked dirty.
    if (staticsDirty_) {
        statics_.clear();
        for (const auto& ref : shapes_) {
            if (const ShapeRenderer* r = ref.get(); r && r->isStatic)
                statics_.push_back(itemOf(*r, r->shape));
        }
        // These point into statics_, so they are collected again whenever it is refilled.
        staticPlanes_.clear();
        BlobShadows::collectPlanes(statics_, staticPlanes_);
        staticsDirty_ = false;
        ++staticVersion_;
    }
    planes_ = staticPlanes_;
    BlobShadows::collectPlanes(moving_, planes_);
    level_.clear();
    uncut_.clear();
    for (const DrawItem* plane : planes_) (GroundCarve::cuttable(*plane) ? level_ : uncut_).push_back(plane);
    const std::vector<GroundPiece>& ground = ground_.update(level_);
    return {statics_, staticVersion_, moving_, planes_, ground, ground_.layers(), uncut_};
}

std::vector<DrawItem> RenderSystem::drawItems() const {
    const SceneItems scene = sceneItems();
    std::vector<DrawItem> items = scene.statics;
    items.insert(items.end(), scene.moving.begin(), scene.moving.end());
    return items;
}

void RenderSystem::capture(std::filesystem::path file) {
    pending_.push_back(std::move(file));
}

void RenderSystem::write(const Image& image, const std::filesystem::path& file) {
    PngFile::write(image, file);
    // Reached only if the write did not throw, so failed files are never listed.
    captured_.push_back(file);
}

void RenderSystem::captureNow(const std::filesystem::path& file) {
    if (backend_) {
        backend_->redrawFrame();
        write(backend_->readFrame(), file);
    } else {
        write(headlessFrame(), file);
    }
}

void RenderSystem::setFrameDrawer(FrameDrawerMaker make) {
    makeDrawer_ = std::move(make);
    // Drops the drawer of the former maker; the next headless frame calls the new one.
    drawer_.reset();
}

Image RenderSystem::headlessFrame() const {
    if (!drawer_) {
        if (!makeDrawer_) throw IoError("nothing draws frames without a window in this run");
        try {
            drawer_ = makeDrawer_();
        } catch (const std::exception& e) {
            // Turned into IoError, the type present() catches and logs. drawer_ stays empty, so
            // the next capture tries again.
            throw IoError(std::string("frames without a window cannot be drawn: ") + e.what());
        }
        if (!drawer_) throw IoError("nothing draws frames without a window in this run");
    }
    return drawer_->draw(world_, *this);
}

float RenderSystem::nextFrameScale(float workSeconds) {
    return autoResolution_.update(workSeconds, settings_);
}

void RenderSystem::present() {
    // Taken before drawing, so a capture requested while the frame is drawn waits for the next
    // present().
    auto due = std::move(pending_);
    pending_.clear();
    if (backend_) backend_->drawFrame();
    if (!due.empty()) {
        Image frame;
        try {
            frame = backend_ ? backend_->readFrame() : headlessFrame();
        } catch (const IoError& e) {
            for (const auto& file : due)
                world_.log().error("screen capture: " + file.string() + ": " + e.what());
            // Without a picture nothing may be written; each file's failure is already logged.
            due.clear();
        }
        for (const auto& file : due) {
            // Caught for each file, so one that fails does not stop the rest.
            try {
                write(frame, file);
                world_.log().info("screen capture: wrote " + file.string());
            } catch (const IoError& e) {
                world_.log().error(std::string("screen capture: ") + e.what());
            }
        }
    }
    // Shown only after the pixels were read, since a back buffer's content may be lost once it is
    // shown.
    if (backend_) backend_->showFrame();
}

}  // namespace engine
