/*
 * Owns the window and its renderers and turns one frame's scene and UI into a picture. DrawScene
 * merely stores the scene; EndFrame closes the UI, digests both and decides whether to paint. A
 * painted frame goes in a fixed order: clear, scene, multisample resolve, UI, screenshots, swap.
 * The last digest and the presented_ flag carry over between frames, and clearing that flag forces
 * the next paint.
 */
#include "platform/render/display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iterator>

#include "platform/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/frame_fingerprint.h"
#include "platform/render/gui.h"
#include "platform/render/gui_sdl_feed.h"
#include "platform/input/screen.h"
#include "platform/render/screen_capture.h"

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
// Whether GL draws on the CPU (Mesa's llvmpipe and softpipe, or any renderer that says so).
bool SoftwareRasteriser() {
    // glGetString needs a current GL context, so this is called after the window has opened. A
    // null answer becomes an empty name and counts as hardware.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "software"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}
#endif

}  // namespace

std::unique_ptr<Display> Display::Open(const WindowSettings& settings, std::string& error) {
    // Each early return below destroys this object, so the destructor also runs on a half-opened
    // display and has to check for a missing window or listener.
    std::unique_ptr<Display> d(new Display());
    d->window_ = Window::Open(settings, error);
    if (!d->window_) return nullptr;
    std::copy(std::begin(settings.clearColor), std::end(settings.clearColor), d->clearColor_);
#ifdef __EMSCRIPTEN__
    d->multisamples_ = 0;  // the WebGL context antialiases itself (Window::Open)
#else
    // The condition groups as (asked for in software, or not a software rasteriser). With 4
    // samples set, llvmpipe gets 0 unless multisampleInSoftware is on; other renderers get 4.
    d->multisamples_ = settings.multisampleInSoftware || !SoftwareRasteriser() ? settings.multisamples : 0;
#endif
    if (!d->renderer_.Init(error)) return nullptr;
    Gui::Init();
    GuiSdlFeed::Install();
    if (!d->gui_.Init(error)) return nullptr;
    Window* w = d->window_.get();
    // The lambda holds a plain pointer to the window, and the destructor removes the listener
    // before window_ is destroyed. The pixel scale is read per event, so a change takes effect at
    // once.
    d->feedListener_ = w->AddEventListener([w](const SDL_Event& e) { GuiSdlFeed::ProcessEvent(e, w->pixelScale()); });
    ScreenCapture::SetDisplayAvailable(true);
    return d;
}

Display::~Display() {
    multisample_.Release();
    guiLayer_.Release();
    ScreenCapture::SetDisplayAvailable(false);
    if (Gui::inFrame()) Gui::EndFrame();
    gui_.Shutdown();
    renderer_.Shutdown();
    if (window_ && feedListener_) window_->RemoveEventListener(feedListener_);
}

std::vector<WindowEvent> Display::PollEvents() {
    std::vector<WindowEvent> events = window_->PollEvents();
    if (!events.empty() || window_->TakeExposed()) ForceRedraw();
    Screen::SetSize(width(), height());
    return events;
}

void Display::BeginFrame(float dt) {
    Screen::SetSize(width(), height());
    Gui::NewFrame(static_cast<float>(width()), static_cast<float>(height()), dt);
    sceneDrawn_ = false;
}

void Display::DrawScene(const RenderList& list, std::span<const RenderCamera> cameras) {
    sceneDrawn_ = true;
    // Copied because painting waits until EndFrame, when the caller's list may have changed. A
    // second call in the same frame replaces the first.
    scene_ = list;
    cameras_.assign(cameras.begin(), cameras.end());
}

void Display::EndFrame() {
    if (!sceneDrawn_) {
        // Without this, a frame that drew no scene would paint the previous frame's again.
        scene_.Clear();
        cameras_.clear();
    }
    ImDrawData* ui = Gui::EndFrame();
    // Kept apart from the whole-frame digest because GuiLayer needs one for the UI alone,
    // unaffected by scene movement.
    FrameFingerprint uiPrint;
    uiPrint.AddUi(ui);
    uiPrint.AddValue(renderer_.textures().generation());  // a sprite redrawn under its old id
    FrameFingerprint print;
    print.AddScene(scene_, cameras_);
    print.AddValue(uiPrint.value());
    print.AddValue(width());
    print.AddValue(height());
    // Taken before the comparison, so a pending screenshot forces a paint even when nothing has
    // changed.
    std::vector<std::string> captures = ScreenCapture::TakeRequests();
    if (presented_ && print.value() == lastFingerprint_ && captures.empty()) {
        ++framesSkipped_;
        return;
    }
    const bool multisampled = !cameras_.empty() && multisample_.Begin(width(), height(), multisamples_);
    // The backdrop first, so that where no camera's viewport reaches (a
    // letterbox) the window shows it rather than an old frame's pixels;
    // without a camera, the program's clear colour.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width(), height());
    // glClear obeys the depth mask as it does the scissor; with depth writes off, old depth values
    // would survive.
    glDepthMask(GL_TRUE);
    if (cameras_.empty()) glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], 1.0f);
    else glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cameras_.empty()) renderer_.Render(scene_, cameras_, width(), height());
    // Has to come before the UI, which is drawn over the resolved scene in the window's
    // framebuffer.
    if (multisampled) multisample_.Resolve();
    uiFromLayer_ = guiLayer_.Draw(gui_, ui, uiPrint.value(), width(), height());
    for (const std::string& path : captures) {
        std::string error;
        // Saved before the swap, after which the back buffer's contents are undefined.
        if (!renderer_.SaveScreenshot(path, width(), height(), error)) Log(LogType::Error, error);
    }
    window_->SwapBuffers();
    // Set only on painted frames, so later repeats are compared with the picture last presented.
    lastFingerprint_ = print.value();
    presented_ = true;
}

}  // namespace engine
