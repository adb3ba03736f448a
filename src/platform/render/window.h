// The game's window: SDL2 with an OpenGL 3.3 core context, high-DPI aware.
//
// Sizes: `width()/height()` are in window points (what the desktop uses),
// `drawableWidth()/drawableHeight()` in framebuffer pixels; on a high-DPI
// screen the second pair is larger. Everything the game measures (screen
// size, pointer positions, UI) works in drawable pixels.
//
// Events: PollEvents() hands every raw SDL event to the listeners (pointer
// input, the ImGui feed) and returns the window-level events the frame loop
// acts on.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Laundry Shop";
    int width = 540;  // window points; portrait
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool hidden = false;
    bool vsync = true;
    // Samples per pixel the 3D scene is drawn with, for smooth edges (0 or 1:
    // none); fewer when the driver offers fewer.
    int multisamples = 4;
    // Also on a software rasteriser (llvmpipe, softpipe), where every sample
    // costs CPU: 4 samples take an idle game from about 60 % to 170 % of a core.
    bool multisampleInSoftware = false;
    // The colour of the first frame, shown before anything is drawn.
    float clearColor[3] = {0.12f, 0.13f, 0.16f};
};

enum class WindowEventKind { Quit, FocusGained, FocusLost, Minimized, Restored, Resized };

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Quit;
};

using SdlEventListener = std::function<void(const SDL_Event&)>;

class Window {
public:
    // Opens the window and makes its GL context current. Without a display
    // (or without GL 3.3) returns nullptr and sets `error` to one line that
    // the caller prints before exiting non-zero.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::vector<WindowEvent> PollEvents();
    int AddEventListener(SdlEventListener listener);
    void RemoveEventListener(int id);

    void SwapBuffers();
    void SetVsync(bool on);
    void SetTitle(const std::string& title);
    // The picture desktops show for the window: encoded image bytes (PNG);
    // false when they cannot be read.
    bool SetIcon(const std::vector<uint8_t>& encoded);

    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point (1 on ordinary screens).
    float pixelScale() const;
    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }
    // Whether the window was exposed (its picture needs painting again) since the last call.
    bool TakeExposed() { return std::exchange(exposed_, false); }
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool minimized_ = false;
    bool focused_ = true;
    bool exposed_ = false;
    int nextListener_ = 1;
    std::vector<std::pair<int, SdlEventListener>> listeners_;
};

}  // namespace engine
