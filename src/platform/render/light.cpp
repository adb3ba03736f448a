/*
 * Packs a light's settings and its object's current forward axis into a plain SceneLight, and
 * passes those settings by name through a Reflector.
 */
#include "platform/render/light.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

SceneLight Light::ToSceneLight() const {
    SceneLight l;
    l.direction = transform()->forward();
    l.color = color;
    l.intensity = intensity;
    l.ambient = ambient;
    return l;
}

void Light::Reflect(Reflector& r) {
    r.Field("lightType", type);  // "type" names the component in scene files
    r.Field("color", color);
    r.Field("intensity", intensity);
    r.Field("ambient", ambient);
    // Tested after the fields are read, so it sees the loaded type; saving does not repeat the
    // warning.
    if (r.IsReading() && type != LightType::Directional) {
        Log(LogType::Warning, "Light on \"" + name() + "\": only directional lights are drawn; this one is ignored");
    }
}

}  // namespace engine
