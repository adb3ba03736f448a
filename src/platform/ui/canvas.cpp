/*
 * Works out how many screen pixels one canvas unit takes, and keeps the canvas registered with the
 * UI system while it is enabled. IsLandscape picks the rule: the largest scale that fits, or a
 * blend of the width and height ratios. No scale is cached, so a changed field or screen size
 * counts from the next call.
 */
#include "platform/ui/canvas.h"

#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/input/screen.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

namespace {

// The largest scale that fits `reference` into the screen.
float Fit(Vector2 reference, float w, float h) { return std::min(w / reference.x, h / reference.y); }

}  // namespace

// A square screen counts as portrait, and a landscape reference below 1 on either axis turns the
// landscape rule off, which also keeps Fit from dividing by zero.
bool Canvas::IsLandscape(float screenWidth, float screenHeight) const {
    return screenWidth > screenHeight && landscapeReferenceResolution.x >= 1 && landscapeReferenceResolution.y >= 1;
}

float Canvas::ReferenceScale(float screenWidth, float screenHeight) {
    const float w = std::max(screenWidth, 1.0f), h = std::max(screenHeight, 1.0f);
    return w > h ? Fit({kLandscapeReferenceWidth, kLandscapeReferenceHeight}, w, h) : h / kReferenceHeight;
}

float Canvas::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (IsLandscape(screenWidth, screenHeight)) return Fit(landscapeReferenceResolution, screenWidth, screenHeight);
    float rw = referenceResolution.x >= 1 ? referenceResolution.x : kReferenceWidth;
    float rh = referenceResolution.y >= 1 ? referenceResolution.y : kReferenceHeight;
    float w = screenWidth >= 1 ? screenWidth : 1;
    float h = screenHeight >= 1 ? screenHeight : 1;
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // On a 1080x2400 screen with the default reference, logW is 0 and logH about 0.32: a match of
    // 0 gives 1, 1 gives 1.25, and 0.5 gives about 1.12.
    float logW = std::log2(w / rw);
    float logH = std::log2(h / rh);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas never finds itself.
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
    r.Field("landscapeReferenceResolution", landscapeReferenceResolution);
    r.Field("sortingOrder", sortingOrder);
    r.Field("worldCamera", worldCamera);
}

}  // namespace engine
