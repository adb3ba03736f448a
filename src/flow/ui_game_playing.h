// UIGamePlaying: the panel during play. Shown on Game_Playing, hidden on the
// other state events. Win and Lose end the level; the coin buttons add 2000
// coins to the player's bag or take 500 away (nothing when fewer are left).
// Pause stops game time (timeScale 0) and holds the sound under a small panel that holds Resume
// and the sound toggle (the prepare panel's setting, reachable during play);
// leaving play by any state resumes time and sound.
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
    engine::Ref<engine::Button> m_pauseBtn;
    engine::Ref<engine::Button> m_resumeBtn;
    engine::Ref<engine::GameObject> m_pausePanel;

    bool IsPaused() const;
    void SetPaused(bool paused);

    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
    void OnShowed(IEvent* event) override;
    void OnHided(IEvent* event) override;
    void OnDestroy() override;

private:
    bool paused_ = false;
};
