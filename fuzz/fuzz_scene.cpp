// Scene files: any text is loaded as a scene by itself (bad fields and types
// are error lines, never crashes) and runs a few frames with its components.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunScene(std::string_view(reinterpret_cast<const char*>(data), size), 8);
    return 0;
}
