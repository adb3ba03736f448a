#include "flow/ui_game_prepare.h"

#include "flow/game_controller.h"
#include "flow/sound_setting.h"

ENGINE_REGISTER_COMPONENT(UIGamePrepare);

void UIGamePrepare::Reflect(engine::Reflector& r) {
    UIBasePanel::Reflect(r);
    r.Field("m_startBtn", m_startBtn);
    r.Field("m_shopBtn", m_shopBtn);
    r.Field("m_soundToggle", m_soundToggle);
}

void UIGamePrepare::RegisterEvents() {
    Listen(EEventType::Game_Prepare, kShow);
    Listen(EEventType::Game_Playing, kHide);
    Listen(EEventType::Game_Win, kHide);
    Listen(EEventType::Game_Lose, kHide);
}

void UIGamePrepare::ConnectButtons() {
    Connect(m_startBtn, "m_startBtn", [] {
        if (GameController* game = GameController::Instance()) game->ChangeState(EGameState::GamePlaying);
    });
    Connect(m_shopBtn, "m_shopBtn", [] {
        if (GameController* game = GameController::Instance()) game->ChangeState(EGameState::Shop);
    });
    SoundSetting::Apply();
    SoundSetting::StartMusic();
    if (engine::Toggle* sound = m_soundToggle.get()) {
        sound->SetIsOnWithoutNotify(SoundSetting::IsOn());
        sound->onValueChanged.AddListener([](bool on) { SoundSetting::SetOn(on); });
    }
}

void UIGamePrepare::OnShowed(IEvent*) {
    // The setting may have changed during play since.
    if (engine::Toggle* sound = m_soundToggle.get()) sound->SetIsOnWithoutNotify(SoundSetting::IsOn());
}
