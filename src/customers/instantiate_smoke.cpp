/*
 * Spawns one copy of a template object per enable, or logs an error and does nothing when the
 * template is missing.
 */
#include "customers/instantiate_smoke.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(InstantiateSmoke);

void InstantiateSmoke::OnEnable() {
    engine::Transform* tpl = smokeTf.get();
    if (!tpl) {
        engine::LogError("InstantiateSmoke '" + gameObject()->name() + "': no smokeTf template");
        return;
    }
    engine::GameObject* fx = engine::Instantiate(tpl->gameObject(), tpl->position(), tpl->rotation(), transform()->parent());
    // A copy of an inactive template starts inactive too, so it is switched on here.
    if (fx) fx->SetActive(true);
}

void InstantiateSmoke::Reflect(engine::Reflector& r) { r.Field("smokeTf", smokeTf); }
