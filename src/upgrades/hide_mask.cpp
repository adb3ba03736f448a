/*
 * Switches the mask off on each activation, not just the first; an unset mask is skipped.
 */
#include "upgrades/hide_mask.h"

#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(HideMask);

void HideMask::OnEnable() {
    if (engine::GameObject* m = mask.get()) m->SetActive(false);
}

void HideMask::Reflect(engine::Reflector& r) { r.Field("mask", mask); }
