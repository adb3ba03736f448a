/*
 * Copies SDL input into the ImGuiIO of the current ImGui context, the one piece of state these
 * functions share. Install must fill the key map before key events mean anything; ProcessEvent
 * then takes events one at a time, and ImGui acts on the result in its next frame. WantsMouse
 * reads back what ImGui decided. With no context, events are dropped and the mouse is not wanted.
 */
#include "platform/render/gui_sdl_feed.h"

#include <SDL2/SDL.h>
#include <imgui.h>

namespace engine {

void GuiSdlFeed::Install() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    // KeyMap holds indices into KeysDown, so these must be the same scancodes ProcessEvent indexes
    // with.
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

void GuiSdlFeed::ProcessEvent(const SDL_Event& e, float pixelScale) {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // At a pixelScale of 2, point (100, 50) becomes pixel (200, 100).
            io.MousePos = ImVec2(static_cast<float>(e.motion.x) * pixelScale, static_cast<float>(e.motion.y) * pixelScale);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // ImGui counts left 0, right 1, middle 2, unlike SDL; any other button gives -1 and
            // only updates the position.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b >= 0) io.MouseDown[b] = e.type == SDL_MOUSEBUTTONDOWN;
            io.MousePos = ImVec2(static_cast<float>(e.button.x) * pixelScale, static_cast<float>(e.button.y) * pixelScale);
            break;
        }
        case SDL_MOUSEWHEEL:
            // Added up, not set, because several wheel events can arrive before ImGui uses and
            // clears the sum.
            io.MouseWheel += static_cast<float>(e.wheel.y);
            io.MouseWheelH += static_cast<float>(e.wheel.x);
            break;
        case SDL_TEXTINPUT: io.AddInputCharactersUTF8(e.text.text); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int sc = e.key.keysym.scancode;
            if (sc >= 0 && sc < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[sc] = e.type == SDL_KEYDOWN;
            // Taken from SDL's overall state, so releasing left Shift while right Shift is held
            // keeps KeyShift true.
            SDL_Keymod mod = SDL_GetModState();
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            io.KeySuper = (mod & KMOD_GUI) != 0;
            break;
        }
        case SDL_WINDOWEVENT:
            // ImGui reads -FLT_MAX as "no mouse", so nothing stays hovered after the pointer
            // leaves.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            break;
        default: break;
    }
}

bool GuiSdlFeed::WantsMouse() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }

}  // namespace engine
