/*
 * Only registers the directory and exposes its references to the reflector under their field
 * names. Director copies five of them into its own fields; a reference left unset reaches it as
 * null.
 */
#include "upgrades/ui_target.h"

#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "upgrades/upgrade_ui.h"

ENGINE_REGISTER_COMPONENT(UITarget);

void UITarget::Reflect(engine::Reflector& r) {
    r.Field("backgroundMenu", backgroundMenu);
    r.Field("playerUpgradeSubmenu", playerUpgradeSubmenu);
    r.Field("playerSpeed", playerSpeed);
    r.Field("playerCapacity", playerCapacity);
    r.Field("washingSpeed", washingSpeed);
    r.Field("workerUpgradeSubmenu", workerUpgradeSubmenu);
    r.Field("workerHire", workerHire);
    r.Field("workerSpeed", workerSpeed);
    r.Field("workerCapacity", workerCapacity);
}
