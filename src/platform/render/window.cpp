/*
 * Opens an SDL2 window with a GL context, turns SDL's event queue into window events and answers
 * size queries. Open does the setup in an order SDL depends on (video subsystem, GL attributes,
 * window, context, first swap) and undoes the finished steps when a later one fails, partly
 * through the destructor. PollEvents then drains the queue, passing raw events to the registered
 * listeners and updating the focus, minimised and exposed flags that the header's accessors read.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include "platform/render/gl_api.h"
#include "platform/render/sanitizer_support.h"

namespace engine {
namespace {

// One line, naming what to run instead, so a headless caller knows the fix.
std::string NoWindowMessage(const std::string& why) {
    return "cannot open the game window (" + why + "); for headless runs use laundry-sim";
}

}  // namespace

// Failures before the window exists clean up by hand; after that the unique_ptr's destructor does
// it. Each failure path fills `error` and returns nullptr.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
#if defined(__linux__)
    // Nothing to connect to: say so before SDL's drivers print their own complaints.
    auto set = [](const char* name) {
        // A variable that is set but empty counts as unset.
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    // One of the three is enough: SDL_VIDEODRIVER lets a run without a display name a driver such
    // as "dummy" explicitly.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error = NoWindowMessage("no display: DISPLAY is not set");
        return nullptr;
    }
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = NoWindowMessage(std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL may fall back to a driver that shows nothing;
    // take one only when it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string current = driver ? driver : "";
    if ((current == "offscreen" || current == "dummy" || current == "evdev") && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = NoWindowMessage("no display: only SDL's " + current + " video driver is available");
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2: an OpenGL ES 3.0 context. Its page framebuffer has no alpha, so a
    // multisampled RGBA8 target may not be resolved into it (WebGL forbids a
    // resolving blit between formats): the context antialiases by itself.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL reads GL attributes when it creates the window and context, so they are set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // A setting of 4 asks for one multisample buffer with 4 samples; 0 or 1 asks for neither.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, settings.multisamples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.multisamples > 1 ? settings.multisamples : 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A zero or negative size falls back to 540 x 960 points, each side on its own.
    int w = settings.width > 0 ? settings.width : 540;
    int h = settings.height > 0 ? settings.height : 960;

    std::unique_ptr<Window> win(new Window());
    win->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->window_) {
        error = NoWindowMessage(SDL_GetError());
        // The destructor quits the video subsystem only when window_ is set, so this path has to
        // do it here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    win->context_ = SDL_GL_CreateContext(win->window_);
    if (!win->context_) {
        error = NoWindowMessage(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // Needs the context created above: only by then is the driver among the loaded libraries that
    // the call searches.
    KeepGlDriverLoaded();
    win->SetVsync(settings.vsync);
    // The first picture is the clear colour, at once, before fonts and shaders load.
    glClearColor(settings.clearColor[0], settings.clearColor[1], settings.clearColor[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear went to the back buffer, so the colour shows only after a swap.
    win->SwapBuffers();
    return win;
}

// Tears down in reverse order of creation: the context needs its window, and the window needs the
// video subsystem.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties the queue without waiting. Closing the last window makes SDL send both a close event and
// SDL_QUIT, so one call can return Quit twice.
std::vector<WindowEvent> Window::PollEvents() {
    std::vector<WindowEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Listeners get the event before any filtering, including those of other windows. A
        // listener must not add or remove listeners here, as that would invalidate this loop's
        // iterators.
        for (auto& [id, listener] : listeners_) listener(e);
        if (e.type == SDL_QUIT) {
            out.push_back({WindowEventKind::Quit});
            continue;
        }
        if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) continue;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out.push_back({WindowEventKind::Quit}); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Reports changes only: focused_ starts true, so the focus gained at start-up
                // yields no event.
                if (!focused_) out.push_back({WindowEventKind::FocusGained});
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (focused_) out.push_back({WindowEventKind::FocusLost});
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!minimized_) out.push_back({WindowEventKind::Minimized});
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                // SHOWN also arrives when the window first appears; the flag keeps that from being
                // reported as Restored.
                if (minimized_) out.push_back({WindowEventKind::Restored});
                minimized_ = false;
                break;
            // SIZE_CHANGED covers resizes by the program as well as by the user, which SDL's
            // RESIZED event does not.
            case SDL_WINDOWEVENT_SIZE_CHANGED: out.push_back({WindowEventKind::Resized}); break;
            // Adds no event; the flag stays set until TakeExposed clears it.
            case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
            default: break;
        }
    }
    return out;
}

int Window::AddEventListener(SdlEventListener listener) {
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Window::RemoveEventListener(int id) {
    // An unknown id removes nothing.
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::SetVsync(bool on) {
    // Adaptive first, then plain; a driver without either runs unsynchronised.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached with `on` when adaptive sync (-1) was refused, or with vsync off, where 0 swaps at
    // once.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::SetIcon(const std::vector<uint8_t>& encoded) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file holds, which the 32-bit format and the row
    // pitch of w * 4 below rely on.
    stbi_uc* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &n, 4);
    if (!pixels) return false;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) SDL_SetWindowIcon(window_, icon);  // SDL copies the pixels
    // The surface borrows `pixels` instead of copying them, so it is freed before they are. SDL
    // accepts a null surface here.
    SDL_FreeSurface(icon);
    stbi_image_free(pixels);
    return icon != nullptr;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::pixelScale() const {
    int w = width();
    // With 540 points and 1080 drawable pixels the scale is 2. A zero width gives 1 and avoids the
    // division.
    return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

}  // namespace engine
