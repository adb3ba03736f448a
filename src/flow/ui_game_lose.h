// UIGameLose: the panel of a lost level. Shown on Game_Lose, hidden on the
// other state events. Restart loads the same level again.
#pragma once
#include "flow/ui_base_panel.h"

class UIGameLose final : public UIBasePanel {
    ENGINE_COMPONENT(UIGameLose)
public:
    engine::Ref<engine::Button> m_restartBtn;

    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
};
