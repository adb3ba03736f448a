/*
 * Converts a label's world position and line height into a screen point and a pixel height, and
 * keeps the label on the UiSystem's list while it is enabled. The system's draw pass asks for the
 * placement again on each draw.
 */
#include "platform/ui/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect.h"
#include "platform/render/render_camera.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh);

float TextMesh::lineHeight() const {
    // Only the y scale counts, and its sign is dropped so a mirrored object keeps a positive
    // height. Size 10 with characterSize 0.1 at scale 1 gives 0.1 world units.
    float scale = std::fabs(transform()->lossyScale().y);
    return characterSize * static_cast<float>(fontSize) * 0.1f * scale;
}

bool TextMesh::ScreenPlacement(const RenderCamera& camera, float screenWidth, float screenHeight, Vector2& point,
                               float& pixelHeight) const {
    return ScreenPlacement(ScreenProjector(camera, screenWidth, screenHeight), screenHeight, point, pixelHeight);
}

bool TextMesh::ScreenPlacement(const ScreenProjector& view, float screenHeight, Vector2& point,
                               float& pixelHeight) const {
    const Vector3 p = transform()->position();
    const Vector3 up = view.camera().rotation * Vector3::up();
    const Vector3 a = view.WorldToScreenPoint(p);
    // Written as a negation so that a NaN depth is rejected too. The outputs are left untouched on
    // failure.
    if (!(a.z > 0)) return false;
    // A second point one line higher along the camera's up axis; its pixel distance from the first
    // is the line height at this depth.
    const Vector3 b = view.WorldToScreenPoint(p + up * lineHeight());
    point = {a.x, a.y};
    pixelHeight = std::max(Vector2::Distance({a.x, a.y}, {b.x, b.y}), minScreenLineHeight * screenHeight);
    return true;
}

void TextMesh::OnEnable() {
    if (UiSystem* s = UiSystem::Current()) s->Register(this);
}

void TextMesh::OnDisable() {
    // Find stays silent when no World is current, as can happen during teardown, where Current
    // would log an error.
    if (UiSystem* s = UiSystem::Find()) s->Unregister(this);
}

void TextMesh::Reflect(Reflector& r) {
    r.Field("text", text);
    r.Field("fontSize", fontSize);
    r.Field("characterSize", characterSize);
    r.Field("color", color);
    r.Field("anchor", anchor);
    r.Field("outlineColor", outlineColor);
    r.Field("outlineWidth", outlineWidth);
    r.Field("minScreenLineHeight", minScreenLineHeight);
}

}  // namespace engine
