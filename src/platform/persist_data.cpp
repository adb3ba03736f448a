#include "platform/persist_data.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::Application {

void PersistData() {
#ifdef __EMSCRIPTEN__
    // laundrySyncData comes with the page (apps/web/storage.js); node runs write real files.
    EM_ASM({
        if (Module['laundrySyncData']) Module['laundrySyncData']();
    });
#endif
}

}  // namespace engine::Application
