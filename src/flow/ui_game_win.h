// UIGameWin: the panel of a won level. Shown on Game_Win, hidden on the other
// state events. Next passes the level and loads the next one (the last level
// again after the last).
#pragma once
#include "flow/ui_base_panel.h"

class UIGameWin final : public UIBasePanel {
    ENGINE_COMPONENT(UIGameWin)
public:
    engine::Ref<engine::Button> m_nextBtn;

    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
};
