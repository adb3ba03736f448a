// WindowedHost for the browser: the web build compiles this file instead of
// windowed_host.cpp. The browser owns the frame loop, so Run sets up the game
// and hands one frame function to requestAnimationFrame; it never returns
// (the page is the program's lifetime).
//
//  - the packaged files are at /assets in the page's file system;
//  - the canvas is the whole page, at the device's pixel ratio (the
//    interface has a landscape layout for a phone held sideways);
//  - page hidden or left (the page calls laundry_page_hidden, see
//    apps/web/storage.js) -> OnApplicationPause(true) at once, inside the
//    page's event (the game saves before the page may go), shown again ->
//    OnApplicationPause(false); the time away is not a frame;
//  - focus lost/gained as on the desktop; frames at the display's rate;
//  - sound opens once the game stands still and its sounds have arrived (the
//    page fetches them after the game, so they do not delay the start); the
//    page resumes the audio at the player's first touch, as browsers ask.
#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <memory>
#include <ostream>

#include "platform/audio/audio.h"
#include "platform/input/input_sdl_feed.h"
#include "platform/input/input_system.h"
#include "platform/log.h"
#include "platform/render/display.h"
#include "platform/render/render_system.h"
#include "platform/render/windowed_host.h"
#include "platform/resources.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace engine {
namespace {

struct BrowserGame {
    std::unique_ptr<Display> display;
    std::unique_ptr<World> world;
    double lastMs = 0;
    bool hidden = false;
    int quietFrames = 0;  // frames in a row without a scene load under way
    bool audioTried = false;  // a browser without Web Audio stays silent
    int pageWidth = 0, pageHeight = 0;
};

// The canvas takes the whole page, in CSS pixels; SDL gives it a drawing
// buffer of that size times the device pixel ratio.
void FitCanvas(BrowserGame& game) {
    const int h = EM_ASM_INT({ return window.innerHeight; });
    const int w = EM_ASM_INT({ return window.innerWidth; });
    if (w <= 0 || h <= 0 || (w == game.pageWidth && h == game.pageHeight)) return;
    game.pageWidth = w;
    game.pageHeight = h;
    SDL_SetWindowSize(game.display->window().sdl(), w, h);
    emscripten_set_element_css_size("#canvas", w, h);  // SDL sets it only for pixel ratios other than 1
}

BrowserGame* g_game = nullptr;  // the page's one game, once Run has set it up

// Sound needs its files (a package of their own, apps/web/shell.html).
void OpenAudioWhenReady(BrowserGame& game) {
    if (game.audioTried) return;
    if (game.world->scenes().HasOperationsUnderWay()) {
        game.quietFrames = 0;
        return;
    }
    constexpr int kAudioAfterQuietFrames = 10;
    if (++game.quietFrames < kAudioAfterQuietFrames) return;
    if (!EM_ASM_INT({ return Module['laundrySoundsReady'] ? 1 : 0; })) return;
    game.audioTried = true;
    if (!Audio::Open()) Log(LogType::Warning, "Sound: the browser offers no audio output; the game stays silent");
}

void Frame(void* arg) {
    auto& game = *static_cast<BrowserGame*>(arg);
    if (game.hidden) return;
    try {
        FitCanvas(game);
        for (const WindowEvent& e : game.display->PollEvents()) {
            if (e.kind == WindowEventKind::FocusGained) game.world->SendApplicationFocus(true);
            if (e.kind == WindowEventKind::FocusLost) game.world->SendApplicationFocus(false);
        }
        const double now = emscripten_get_now();
        const float dt = static_cast<float>((now - game.lastMs) / 1000.0);
        game.lastMs = now;
        game.display->BeginFrame(dt);
        game.world->Step(dt);
        game.display->EndFrame();
        OpenAudioWhenReady(game);
    } catch (const std::exception& e) {
        LogException(e);
    }
}

}  // namespace

int WindowedHost::Run(const WindowedHostSettings& settings, std::ostream& err) {
    Resources::SetRoot("/assets");
    // Touches are the game's own: no synthesised mouse on top of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    std::string error;
    auto game = std::make_unique<BrowserGame>();
    game->display = Display::Open(settings.window, error);
    if (!game->display) {
        // The page shows this line to the player (apps/web/shell.html).
        err << settings.programName << ": this browser cannot show the game: it offers no WebGL 2 (" << error << ")\n";
        return 1;
    }
    try {
        game->world = std::make_unique<World>();
        game->world->GetSystem<InputSystem>();
        game->world->GetSystem<RenderSystem>().Attach(game->display.get());
        Window& window = game->display->window();
        window.AddEventListener([&window](const SDL_Event& e) {
            InputSdlFeed::ProcessEvent(e, window.drawableWidth(), window.drawableHeight(), window.pixelScale());
        });
        if (!settings.firstScene.empty()) SceneManager::LoadSceneAsync(settings.firstScene, LoadSceneMode::Single);
    } catch (const std::exception& e) {
        LogException(e);
        return 1;
    }
    game->lastMs = emscripten_get_now();
    // The page keeps the game until it closes; the loop owns it from here.
    BrowserGame* owned = game.release();
    g_game = owned;
    emscripten_set_main_loop_arg(Frame, owned, 0, 1);
    return 0;
}

}  // namespace engine

// The page was hidden or left (1), or shown again (0). Returns whether the
// game heard it (the page may close before it is set up).
extern "C" EMSCRIPTEN_KEEPALIVE int laundry_page_hidden(int hidden) {
    using namespace engine;
    BrowserGame* game = g_game;
    if (!game || !game->world) return 0;
    if ((hidden != 0) == game->hidden) return 1;
    game->hidden = hidden != 0;
    try {
        game->world->SendApplicationPause(game->hidden);
    } catch (const std::exception& e) {
        LogException(e);
    }
    Audio::SetPaused(game->hidden);
    if (!game->hidden) game->lastMs = emscripten_get_now();
    return 1;
}
