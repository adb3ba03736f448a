/*
 * Reflects the color and pointer setting that drawing widgets share.
 */
#include "platform/ui/graphic.h"

#include "platform/reflect.h"

namespace engine {

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
