// UpgradeUI: one button of the upgrade panel: the button that buys, its
// price label ("MAX" at the last level), the mask shown over it while the
// price cannot be paid and, when set, the line telling what the next level
// gives and the card's title (a station selling something else under the
// same card names it there). Only a directory: the station that owns the
// panel (director, HR) drives them.
#pragma once
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class UpgradeUI : public engine::Component {
    ENGINE_COMPONENT(UpgradeUI)

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> mask;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> titleText;

    engine::Button* Button() const { return button.get(); }
    engine::Text* PriceText() const { return priceText.get(); }
    engine::GameObject* Mask() const { return mask.get(); }
    engine::Text* LevelText() const { return levelText.get(); }
    engine::Text* TitleText() const { return titleText.get(); }

    void Reflect(engine::Reflector& r) override;
};
