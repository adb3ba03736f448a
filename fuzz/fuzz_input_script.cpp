// Pointer scripts (laundry-sim --input, replays): any text parses into events
// and error lines; the events play through the input system for a while.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_world.h"
#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Root();
    engine::InputScript script =
        engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    engine::HeadlessHost host;
    host.world().MakeCurrent();
    host.PlayScript(std::move(script));
    for (int i = 0; i < 120 && host.scriptRunning() && host.Step(); ++i) {
    }
    return 0;
}
