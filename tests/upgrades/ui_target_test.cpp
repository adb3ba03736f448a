// The upgrade panel of the game interface: its directory, its hidden start
// and the masks its HideMask components switch off.
#include "upgrades/hide_mask.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_ui.h"
#include "upgrades_fixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

// Adds nothing to its base; it gives these tests their own suite name.
class UITargetTest : public UpgradesTest {};

TEST_F(UITargetTest, GameUiListsEveryPieceOfBothSubmenusAndStartsHidden) {
    MakeController();
    LoadGameUi();
    Step(1, kDt);
    UITarget* target = FindObjectOfType<UITarget>();
    ASSERT_NE(target, nullptr);
    GameObject* menu = target->BackgroundMenu();
    // The ASSERT checks end the test at a null pointer, before the lines below use it.
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->activeSelf()) << "hidden until a station opens it";
    struct Submenu {
        GameObject* root;
        std::vector<UpgradeUI*> buttons;
    } submenus[] = {
        {target->PlayerUpgradeSubmenu(), {target->PlayerSpeed(), target->PlayerCapacity(), target->WashingSpeed()}},
        {target->WorkerUpgradeSubmenu(), {target->WorkerHire(), target->WorkerSpeed(), target->WorkerCapacity()}},
    };
    for (const Submenu& sub : submenus) {
        ASSERT_NE(sub.root, nullptr);
        // Both submenus hang directly under the menu, so hiding the menu hides them too.
        EXPECT_EQ(sub.root->transform()->parent()->gameObject(), menu) << sub.root->name();
        // activeSelf reads the object's own switch. activeInHierarchy would be false for
        // everything under the hidden menu and would prove nothing here.
        EXPECT_FALSE(sub.root->activeSelf()) << "a station shows only its own submenu";
        for (UpgradeUI* ui : sub.buttons) {
            ASSERT_NE(ui, nullptr);
            ASSERT_NE(ui->Button(), nullptr) << ui->name();
            ASSERT_NE(ui->PriceText(), nullptr) << ui->name();
            ASSERT_NE(ui->Mask(), nullptr) << ui->name();
            EXPECT_TRUE(ui->transform()->IsChildOf(sub.root->transform())) << ui->name();
            EXPECT_FALSE(ui->Mask()->activeSelf()) << ui->name();
        }
    }
}

TEST_F(UITargetTest, OpeningASubmenuHidesEveryMaskLeftShown) {
    MakeController();
    LoadGameUi();
    Step(1, kDt);
    UITarget* target = FindObjectOfType<UITarget>();
    ASSERT_NE(target, nullptr);
    std::vector<UpgradeUI*> buttons{target->WorkerHire(), target->WorkerSpeed(), target->WorkerCapacity()};
    // Set while the menu is hidden, as if left over from an earlier visit.
    for (UpgradeUI* ui : buttons) ui->Mask()->SetActive(true);
    // The submenu becomes active in the hierarchy only when both switches are on. No Step follows,
    // so the masks must be hidden during the SetActive call itself and not a frame later.
    target->BackgroundMenu()->SetActive(true);
    target->WorkerUpgradeSubmenu()->SetActive(true);
    for (UpgradeUI* ui : buttons) EXPECT_FALSE(ui->Mask()->activeSelf()) << ui->name();

    // Again on every later opening, not only the first.
    target->WorkerUpgradeSubmenu()->SetActive(false);
    buttons[1]->Mask()->SetActive(true);
    target->WorkerUpgradeSubmenu()->SetActive(true);
    EXPECT_FALSE(buttons[1]->Mask()->activeSelf());
}

}  // namespace
