// UITarget: the directory of the upgrade panel in the game interface, so
// that stations in a level scene find its pieces once play begins. The
// background menu holds both submenus; the director shows the player
// submenu, the HR station the worker submenu. No behaviour of its own.
#pragma once
#include "platform/component.h"
#include "platform/object.h"

namespace engine {
class GameObject;
}
class UpgradeUI;

class UITarget : public engine::Component {
    ENGINE_COMPONENT(UITarget)

    engine::Ref<engine::GameObject> backgroundMenu;
    engine::Ref<engine::GameObject> playerUpgradeSubmenu;
    engine::Ref<UpgradeUI> playerSpeed;
    engine::Ref<UpgradeUI> playerCapacity;
    engine::Ref<UpgradeUI> washingSpeed;
    engine::Ref<engine::GameObject> workerUpgradeSubmenu;
    engine::Ref<UpgradeUI> workerHire;
    engine::Ref<UpgradeUI> workerSpeed;
    engine::Ref<UpgradeUI> workerCapacity;

    engine::GameObject* BackgroundMenu() const { return backgroundMenu.get(); }
    engine::GameObject* PlayerUpgradeSubmenu() const { return playerUpgradeSubmenu.get(); }
    UpgradeUI* PlayerSpeed() const { return playerSpeed.get(); }
    UpgradeUI* PlayerCapacity() const { return playerCapacity.get(); }
    UpgradeUI* WashingSpeed() const { return washingSpeed.get(); }
    engine::GameObject* WorkerUpgradeSubmenu() const { return workerUpgradeSubmenu.get(); }
    UpgradeUI* WorkerHire() const { return workerHire.get(); }
    UpgradeUI* WorkerSpeed() const { return workerSpeed.get(); }
    UpgradeUI* WorkerCapacity() const { return workerCapacity.get(); }

    void Reflect(engine::Reflector& r) override;
};
