// Prefab files: the input is prefabs/Fuzz.json; a scene places two instances
// of it (the second with overrides) and runs a few frames.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(fuzz::Root() / "res" / "prefabs" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::RunScene(R"({"objects": [{"prefab": "Fuzz"},
        {"prefab": "Fuzz", "name": "Second", "position": [3, 0, 0], "active": true}]})",
                   8);
    return 0;
}
