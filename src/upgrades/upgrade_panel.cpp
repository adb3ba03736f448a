/*
 * Applies the shared upgrade-panel rules to one card, reading its pieces through UpgradeUI's
 * getters and testing each pointer before use. RefreshPrice writes the label and can only disable
 * the button; CheckMoney, through Set, is what enables it again. At the last level CheckMoney
 * leaves the button alone, so that state relies on RefreshPrice having run with isFull.
 */
#include "upgrades/upgrade_panel.h"

#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "upgrades/upgrade_ui.h"

namespace UpgradePanel {

namespace {

void Set(UpgradeUI* ui, bool maskShown, bool interactable, const engine::Color* labelColor) {
    if (engine::GameObject* mask = ui->Mask()) mask->SetActive(maskShown);
    if (engine::Button* button = ui->Button()) button->interactable = interactable;
    if (engine::Text* label = ui->PriceText(); label && labelColor) label->color = *labelColor;
}

}  // namespace

void RefreshPrice(UpgradeUI* ui, bool isFull, int price) {
    if (!ui) return;
    if (engine::Text* label = ui->PriceText()) label->text = isFull ? "MAX" : std::to_string(price);
    if (engine::Button* button = ui->Button(); button && isFull) button->interactable = false;
}

void CheckMoney(UpgradeUI* ui, bool isFull, int price, int money, const engine::Color& notEnoughColor) {
    if (!ui) return;
    if (isFull) {
        if (engine::GameObject* mask = ui->Mask()) mask->SetActive(false);
        return;
    }
    const engine::Color white = engine::Color::white();
    // Money equal to the price is enough: 100 against 100 takes the enabled branch.
    if (money < price)
        Set(ui, true, false, &notEnoughColor);
    else
        Set(ui, false, true, &white);
}

std::string OneDecimal(float v) {
    // Rounding before splitting lets the carry reach the whole part: 4.96 gives 50 tenths, so
    // "5.0".
    const long tenths = std::lround(v * 10.0f);
    return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
}

void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& ref : objects)
        if (engine::GameObject* go = ref.get()) go->SetActive(shown);
}

}  // namespace UpgradePanel
