#pragma once
// The render service: the screen's size, which camera draws (the enabled camera enabled last),
// whether a shape is visible to any camera, the list of shapes to draw, and screen captures into
// PNG files. A window's backend draws each frame; without one, captures are drawn by a FrameDrawer
// (the headless frame).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/render/AutoResolution.h"
#include "engine/render/CameraViewCache.h"
#include "engine/render/DrawItem.h"
#include "engine/render/GroundCarve.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class FrameDrawer;
class RenderBackend;
class ShapeRenderer;
class World;

class RenderSystem {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit RenderSystem(World& world);
    ~RenderSystem();

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Set by the window as it opens or is resized; at least 1x1.
    void setScreenSize(int width, int height);

    // Cameras tell the service as they are enabled and disabled.
    void cameraEnabled(Camera& camera);
    void cameraDisabled(Camera& camera);
    // The camera that draws: the enabled camera that was enabled last; null when none is.
    Camera* activeCamera() const;
    // What the camera that draws sees on the screen as it stands; null when no camera draws. One
    // view is kept while the camera, its pose and lens and the screen stay the same, for all that
    // ask in a frame.
    const CameraView* activeView() const;
    // Whether the shape is enabled and inside the view of any enabled camera.
    bool isVisible(const ShapeRenderer& renderer) const;
    // Shapes tell the service as they are enabled and disabled.
    void shapeEnabled(ShapeRenderer& shape);
    void shapeDisabled(ShapeRenderer& shape);
    // Marks a shape static (scenery that stands still while its scene is loaded), enabled or not.
    void markStatic(ShapeRenderer& shape);
    // Every enabled shape of the loaded scenes, the static ones first.
    std::vector<DrawItem> drawItems() const;
    // The same, as a frame draws them: the static shapes' items are kept from frame to frame.
    SceneItems sceneItems() const;

    // A capture the game asks for: written once this frame is drawn; the file written, or the
    // failure, is logged.
    void capture(std::filesystem::path file);
    // Draws the screen as it stands and writes it now. Throws IoError when it cannot be drawn or
    // written.
    void captureNow(const std::filesystem::path& file);
    // The files written so far, oldest first.
    const std::vector<std::filesystem::path>& captured() const { return captured_; }
    // What makes the drawer of frames for captures while no window draws them, called at the first
    // such capture (it may throw, saying why there is none). Without one, such a capture is an error.
    using FrameDrawerMaker = std::function<std::unique_ptr<FrameDrawer>()>;
    void setFrameDrawer(FrameDrawerMaker make);
    // The screen as the frame drawer draws it: the scene through the active camera, then the widgets
    // and labels of the last GUI pass. Throws IoError when there is no frame drawer.
    Image headlessFrame() const;

    const RenderSettings& settings() const { return settings_; }
    // A scale outside 0.25 to 1 is taken as the nearest of the two.
    void setSettings(const RenderSettings& settings) {
        settings_ = settings;
        settings_.resolutionScale = std::clamp(settings.resolutionScale, 0.25f, 1.0f);
        if (!(settings_.resolutionScale == settings_.resolutionScale)) settings_.resolutionScale = 1.0f;
    }

    // The window tells how long its last frame's work took; returns the 3D scale to draw the next
    // frame at: the chosen one, or with the automatic setting the one that holds the frame rate.
    float nextFrameScale(float workSeconds);
    // The 3D scale of the frame being drawn.
    float drawnScale() const {
        return settings_.autoResolution ? autoResolution_.scale() : settings_.resolutionScale;
    }

    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }
    // After the GUI pass: the backend draws and shows the frame; due captures are written.
    void present();

  private:
    void write(const Image& image, const std::filesystem::path& file);

    World& world_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    std::vector<Ref<Camera>> cameras_;        // enabled cameras, in the order they were enabled
    mutable CameraViewCache activeView_;
    // A view for each enabled camera, by its place in cameras_ (a view is kept only for the
    // values it was made from, whichever camera they were).
    mutable std::vector<CameraViewCache> cameraViews_;
    std::vector<Ref<ShapeRenderer>> shapes_;  // enabled shapes; each knows its slot
    // The enabled shapes that are not static, kept in step as shapes come and go, and found again
    // only when shapes are marked static: the town's thousands of static shapes are then not
    // walked every frame.
    mutable std::vector<Ref<ShapeRenderer>> movingShapes_;
    mutable bool movingDirty_ = true;
    mutable std::vector<DrawItem> statics_, moving_;
    // The ground of the last sceneItems(): the static planes (kept with the statics), all planes,
    // those cut and not, and the cut pieces.
    mutable std::vector<const DrawItem*> staticPlanes_, planes_, level_, uncut_;
    mutable GroundCarve ground_;
    mutable std::uint64_t staticVersion_ = 0;
    mutable bool staticsDirty_ = true;
    RenderBackend* backend_ = nullptr;
    RenderSettings settings_;
    AutoResolution autoResolution_;
    std::vector<std::filesystem::path> pending_;
    std::vector<std::filesystem::path> captured_;
    FrameDrawerMaker makeDrawer_;
    mutable std::unique_ptr<FrameDrawer> drawer_;  // made on the first headless capture
};

}  // namespace engine
