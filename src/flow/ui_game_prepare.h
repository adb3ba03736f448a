// UIGamePrepare: the panel before play. Shown on Game_Prepare, hidden on the
// other state events (not on System_Shop: it stays under the shop panel).
// Start begins play; Shop opens the shop.
#pragma once
#include "flow/ui_base_panel.h"

class UIGamePrepare final : public UIBasePanel {
    ENGINE_COMPONENT(UIGamePrepare)
public:
    engine::Ref<engine::Button> m_startBtn;
    engine::Ref<engine::Button> m_shopBtn;

    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
};
