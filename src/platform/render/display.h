// Display: the window with everything that draws into it (scene renderer,
// UI renderer, ImGui input feed), driven once per frame by the program's
// loop:
//
//   events = display.PollEvents();   // also keeps Screen's size current
//   display.BeginFrame(dt);          // opens the UI frame (Gui::OverlayDrawList)
//   world.Step(dt);                  // the draw phase calls DrawScene
//   display.EndFrame();              // UI over the scene, screenshots, swap
//
// The scene is drawn multisampled (WindowSettings::multisamples) when the
// driver allows (on a software rasteriser only when asked for), then the UI
// over it (from a layer while it stands still, see GuiLayer).
//
// A frame that would draw exactly what the last presented one drew (same
// scene list, cameras and UI draw data) is neither painted nor swapped, so a
// game at rest leaves the rasteriser idle; a screenshot request, a resize or
// an expose paints it anyway.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/gui_layer.h"
#include "platform/render/gui_renderer.h"
#include "platform/render/multisample_target.h"
#include "platform/render/render_camera.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace engine {

class Display {
public:
    // Opens the window and GL, loads the UI font. nullptr and a one-line
    // `error` when there is no display.
    static std::unique_ptr<Display> Open(const WindowSettings& settings, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    std::vector<WindowEvent> PollEvents();
    void BeginFrame(float dt);
    // Draws the scene through the cameras (a plain clear when there is none).
    void DrawScene(const RenderList& list, std::span<const RenderCamera> cameras);
    void EndFrame();
    // Paints the next frame even if it repeats the last one.
    void ForceRedraw() { presented_ = false; }
    // Samples per pixel the scene was last drawn with (0: none).
    int multisamples() const { return multisample_.samples(); }
    // Whether the last painted frame laid the UI from its layer (see GuiLayer).
    bool uiFromLayer() const { return uiFromLayer_; }
    // Frames left unpainted because they repeated the last one.
    long long framesSkipped() const { return framesSkipped_; }

    Window& window() { return *window_; }
    Renderer& renderer() { return renderer_; }
    int width() const { return window_->drawableWidth(); }
    int height() const { return window_->drawableHeight(); }

private:
    Display() = default;
    std::unique_ptr<Window> window_;
    Renderer renderer_;
    GuiRenderer gui_;
    GuiLayer guiLayer_;
    bool uiFromLayer_ = false;
    int feedListener_ = 0;
    bool sceneDrawn_ = false;
    float clearColor_[3] = {};  // frames without a camera
    int multisamples_ = 0;      // asked for
    MultisampleTarget multisample_;
    // This frame's scene, drawn in EndFrame once the UI is known.
    RenderList scene_;
    std::vector<RenderCamera> cameras_;
    uint64_t lastFingerprint_ = 0;
    bool presented_ = false;
    long long framesSkipped_ = 0;
};

}  // namespace engine
