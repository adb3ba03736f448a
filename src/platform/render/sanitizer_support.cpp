#include "platform/render/sanitizer_support.h"

// GCC names an address-sanitized build by macro, clang by feature test.
#if defined(__SANITIZE_ADDRESS__)
#define LAUNDRY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAUNDRY_ASAN 1
#endif
#endif

#if defined(LAUNDRY_ASAN)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:libdbus-1.so\n";
}
#endif

namespace engine {

void KeepGlDriverLoaded() {
#if defined(LAUNDRY_ASAN)
    static bool done = false;
    if (done) return;
    done = true;
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "_dri.so")) static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    // Already loaded: RTLD_NOLOAD only promotes it to never be unloaded.
    for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine
