/*
 * Computes how many screen pixels a canvas unit covers, tells whether a canvas is outermost, and
 * keeps it registered with the UI system while enabled.
 */
#include "platform/ui/canvas.h"

#include "platform/render/camera.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/input/screen.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

float Canvas::ScaleFactorFor(float screenWidth, float screenHeight) const {
    // Sizes below 1 are replaced, so the divisions and logarithms below stay finite for a
    // zero-sized screen or an unset reference.
    float rw = referenceResolution.x >= 1 ? referenceResolution.x : kReferenceWidth;
    float rh = referenceResolution.y >= 1 ? referenceResolution.y : kReferenceHeight;
    float w = screenWidth >= 1 ? screenWidth : 1;
    float h = screenHeight >= 1 ? screenHeight : 1;
    float m = Mathf::Clamp01(matchWidthOrHeight);
    float logW = std::log2(w / rw);
    float logH = std::log2(h / rh);
    // Blending logarithms treats doubling and halving evenly. A 2160x1920 screen with the default
    // reference gives logs 1 and 0; a match of 0.5 makes 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (UiSystem* s = UiSystem::Current()) s->Register(this);
}

void Canvas::OnDisable() {
    if (UiSystem* s = UiSystem::Find()) s->Unregister(this);
}

void Canvas::Reflect(Reflector& r) {
    r.Field("renderMode", renderMode);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
    r.Field("sortingOrder", sortingOrder);
    r.Field("worldCamera", worldCamera);
}

}  // namespace engine
