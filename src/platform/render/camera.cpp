/*
 * Keeps a shared list of enabled cameras and turns a camera, together with its object's transform,
 * into a plain RenderCamera. The enable, disable, destroy and destructor hooks edit that list; the
 * static lookups read it, filter by active state and order by sequence(). The aspect and point
 * conversions build a fresh RenderCamera on each call and pass it the current screen size, so a
 * moved object or resized screen shows at once. Reflect carries the settings to and from scene
 * data and corrects a bad clear flag after reading.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/input/screen.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {

// Enabled cameras, kept so that Camera::main() is cheap enough to call every frame.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Erasing a pointer that is not in the list does nothing, so disable, destroy and the destructor
// may each call this in turn.
void Forget(Camera* c) { std::erase(Enabled(), c); }

struct RectFields {
    // A reference, so values read from a scene land directly in the camera's own rect.
    Rect& rect;
    void Reflect(Reflector& r) {
        r.Field("x", rect.x);
        r.Field("y", rect.y);
        r.Field("width", rect.width);
        r.Field("height", rect.height);
    }
};

float ScreenW() { return static_cast<float>(Screen::width()); }
float ScreenH() { return static_cast<float>(Screen::height()); }

}  // namespace

Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
    // The search keeps a repeated enable from listing a camera twice, which would make
    // allCameras() return it twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}
void Camera::OnDisable() { Forget(this); }
void Camera::OnDestroy() { Forget(this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->sequence() < b->sequence(); });
    return out;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        if (!c->isActiveAndEnabled() || !c->CompareTag("MainCamera")) continue;
        // One pass finds the lowest sequence without sorting: given 7, 3, 5 the pick is 7, then 3,
        // and 5 is passed over.
        if (!best || c->sequence() < best->sequence()) best = c;
    }
    return best;
}

RenderCamera Camera::ToRenderCamera() const {
    RenderCamera rc;
    Transform* t = transform();
    rc.position = t->position();
    rc.rotation = t->rotation();
    rc.fieldOfView = fieldOfView;
    rc.fovOnLongSide = fovOnLongSide;
    rc.nearClipPlane = nearClipPlane;
    rc.farClipPlane = farClipPlane;
    rc.orthographic = orthographic;
    rc.orthographicSize = orthographicSize;
    rc.rect = rect;
    // The cast keeps the bit pattern of the signed field, so -1 becomes a mask with all 32 bits
    // set.
    rc.cullingMask = static_cast<uint32_t>(cullingMask);
    rc.clearFlags = clearFlags;
    rc.backgroundColor = backgroundColor;
    rc.depth = depth;
    return rc;
}

float Camera::aspect() const { return ToRenderCamera().Aspect(ScreenW(), ScreenH()); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ToRenderCamera().WorldToScreenPoint(world, ScreenW(), ScreenH());
}
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return ToRenderCamera().WorldToViewportPoint(world, ScreenW(), ScreenH());
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ToRenderCamera().ScreenToWorldPoint(screen, ScreenW(), ScreenH());
}
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ToRenderCamera().ScreenPointToRay({screen.x, screen.y}, ScreenW(), ScreenH());
}

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("fovOnLongSide", fovOnLongSide);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("orthographic", orthographic);
    r.Field("orthographicSize", orthographicSize);
    RectFields fields{rect};
    r.Field("rect", fields);
    r.Field("cullingMask", cullingMask);
    r.Field("clearFlags", clearFlags);
    r.Field("backgroundColor", backgroundColor);
    r.Field("depth", depth);
    if (r.IsReading()) {
        // Runs after the field has been read, so a 0 or a 7 from the scene is logged and replaced;
        // when writing, the value goes out as it stands.
        int flags = static_cast<int>(clearFlags);
        if (flags < 1 || flags > 4) {
            Log(LogType::Error, "Camera on \"" + name() + "\": clearFlags " + std::to_string(flags) +
                                    " is not 1 (Skybox), 2 (SolidColor), 3 (Depth) or 4 (Nothing); using SolidColor");
            clearFlags = CameraClearFlags::SolidColor;
        }
    }
}

}  // namespace engine
