// Pointer events with extreme numbers (not-a-number, endless, 3e38, denormals),
// which text scripts seldom reach: each 9-byte record is an action and two raw
// floats pushed as a finger, and its coordinates, widened and scaled by a power
// of ten, also go through the script reader. The first level runs the drag, so
// the joystick, the player's movement and the character controller see it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_world.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/scene_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Root();
    engine::HeadlessHost host;
    host.world().MakeCurrent();
    FUZZ_CHECK(engine::SceneManager::LoadScene("Level_3010101").isLoaded());
    engine::InputSystem& input = host.world().GetSystem<engine::InputSystem>();
    std::string script;
    constexpr size_t kRecord = 9;
    for (size_t at = 0; at + kRecord <= size && at < 64 * kRecord; at += kRecord) {
        float x = 0, y = 0;
        std::memcpy(&x, data + at + 1, sizeof x);
        std::memcpy(&y, data + at + 5, sizeof y);
        engine::PointerEvent e;
        e.finger = 1;
        e.action = static_cast<engine::PointerAction>(data[at] % 4);
        e.position = {x, y};
        input.Push(e);
        char line[160];
        const int exponent = data[at] / 4 % 40;  // up to 1e39 times the float
        std::snprintf(line, sizeof line, "{\"t\": %.3f, \"type\": \"%s\", \"x\": %.17g, \"y\": %.17g}\n",
                      static_cast<double>(at) / kRecord * 0.05, engine::PointerActionName(e.action),
                      static_cast<double>(x) * std::pow(10.0, exponent), static_cast<double>(y));
        script += line;
        if (!host.Step()) break;
    }
    host.PlayScript(engine::InputScript::Parse(script, "fuzz"));
    for (int i = 0; i < 240 && host.scriptRunning() && host.Step(); ++i) {
    }
    engine::Application::SetQuitting(false);
    return 0;
}
