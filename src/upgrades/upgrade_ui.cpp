/*
 * Registers the component and hands its five references to the reflector, under the key names that
 * data must use for them.
 */
#include "upgrades/upgrade_ui.h"

#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

ENGINE_REGISTER_COMPONENT(UpgradeUI);

void UpgradeUI::Reflect(engine::Reflector& r) {
    r.Field("button", button);
    r.Field("priceText", priceText);
    r.Field("mask", mask);
    r.Field("levelText", levelText);
    r.Field("titleText", titleText);
}
