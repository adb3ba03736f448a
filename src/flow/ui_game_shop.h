// UIGameShop: the shop, opened over the prepare panel. Shown on System_Shop
// only; Close returns to GamePrepare (which shows the prepare panel again)
// and then hides the shop itself, since no state event hides it.
#pragma once
#include "flow/ui_base_panel.h"

class UIGameShop final : public UIBasePanel {
    ENGINE_COMPONENT(UIGameShop)
public:
    engine::Ref<engine::Button> m_closeBtn;

    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
};
