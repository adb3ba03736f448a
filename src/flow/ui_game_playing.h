// UIGamePlaying: the panel during play. Shown on Game_Playing, hidden on the
// other state events. Win and Lose end the level; the coin buttons add 2000
// coins to the player's bag or take 500 away (nothing when fewer are left).
// The sound toggle is the prepare panel's setting, reachable during play.
#pragma once
#include <cstdint>

#include "flow/ui_base_panel.h"
#include "platform/ui/toggle.h"

class UIGamePlaying final : public UIBasePanel {
    ENGINE_COMPONENT(UIGamePlaying)
public:
    static constexpr int32_t kAddCoinAmount = 2000;
    static constexpr int32_t kReduceCoinAmount = 500;

    engine::Ref<engine::Button> m_winBtn;
    engine::Ref<engine::Button> m_loseBtn;
    engine::Ref<engine::Button> m_addCoinBtn;
    engine::Ref<engine::Button> m_reduceCoinBtn;
    engine::Ref<engine::Toggle> m_soundToggle;

    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
    void OnShowed(IEvent* event) override;
};
