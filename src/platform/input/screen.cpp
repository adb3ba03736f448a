#include "platform/input/screen.h"

#include <algorithm>

#include "platform/input/input_system.h"
#include "platform/world.h"

namespace engine {
namespace {
// Used before any World exists (a window opened first); new input systems start from it.
int g_width = 1080;
int g_height = 1920;

InputSystem* System() {
    World* w = World::Current();
    return w ? &w->GetSystem<InputSystem>() : nullptr;
}
}  // namespace

int Screen::width() {
    InputSystem* s = System();
    return s ? s->screenWidth() : g_width;
}

int Screen::height() {
    InputSystem* s = System();
    return s ? s->screenHeight() : g_height;
}

void Screen::SetSize(int width, int height) {
    if (InputSystem* s = System()) {
        s->SetScreenSize(width, height);
        return;
    }
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

void Screen::DefaultSize(int& width, int& height) {
    width = g_width;
    height = g_height;
}

}  // namespace engine
