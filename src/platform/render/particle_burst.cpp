/*
 * Connects a scene object to the shared particle system. Play finds the render system through the
 * current world and hands it the object's position with a snapshot of the settings. Pieces already
 * emitted do not follow the object or later changes to its fields.
 */
#include "platform/render/particle_burst.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render/render_system.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleBurst);

ParticleBurstSettings ParticleBurst::settings() const {
    ParticleBurstSettings s;
    s.count = count;
    s.color = color;
    s.speed = speed;
    s.lifetime = lifetime;
    s.size = size;
    s.gravity = gravity;
    s.spread = spread;
    std::optional<PrimitiveKind> k = ParsePrimitiveKind(shape);
    // Code may change `shape` after loading, so an unknown name falls back here too, without a
    // log.
    s.shape = k.value_or(PrimitiveKind::Box);
    s.layer = gameObject()->layer();
    return s;
}

bool ParticleBurst::Play() {
    World* world = World::Current();
    RenderSystem* rs = world ? world->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return false;
    rs->particles().Emit(transform()->position(), settings());
    return true;
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleBurst::Reflect(Reflector& r) {
    r.Field("count", count);
    r.Field("color", color);
    r.Field("speed", speed);
    r.Field("lifetime", lifetime);
    r.Field("size", size);
    r.Field("gravity", gravity);
    r.Field("spread", spread);
    r.Field("shape", shape);
    r.Field("playOnEnable", playOnEnable);
    // Only loading checks the name; replacing it means that a later save writes "Box".
    if (r.IsReading() && !ParsePrimitiveKind(shape)) {
        Log(LogType::Error, "ParticleBurst on \"" + name() + "\": unknown shape \"" + shape + "\"; using Box");
        shape = "Box";
    }
}

}  // namespace engine
