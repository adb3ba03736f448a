/*
 * Wires the playing panel's controls to the game state, the coin item, the sound setting and
 * pausing. State events show or hide the panel, and the hooks that follow refresh the sound toggle
 * or undo a pause. Pausing goes through SetPaused, so the flag, the small panel, the time scale
 * and the audio hold change together.
 */
#include "flow/ui_game_playing.h"

#include "data/game_consts.h"
#include "data/game_saver.h"
#include "flow/sound_setting.h"
#include "flow/game_controller.h"
#include "foundation/debugger.h"
#include "platform/audio/audio.h"

ENGINE_REGISTER_COMPONENT(UIGamePlaying);

namespace {

// The player's coin item; a bag without one (a table that lacks the coin
// row) is an error line and the button does nothing.
ObjItem* CoinItem() {
    ObjItem* coin = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin);
    if (coin == nullptr)
        KX::Debugger::LogError("[Korvo] UIGamePlaying: the bag has no coin item id={0}", GameConsts::Coin);
    return coin;
}

}  // namespace

void UIGamePlaying::Reflect(engine::Reflector& r) {
    UIBasePanel::Reflect(r);
    r.Field("m_winBtn", m_winBtn);
    r.Field("m_loseBtn", m_loseBtn);
    r.Field("m_addCoinBtn", m_addCoinBtn);
    r.Field("m_reduceCoinBtn", m_reduceCoinBtn);
    r.Field("m_soundToggle", m_soundToggle);
    r.Field("m_pauseBtn", m_pauseBtn);
    r.Field("m_resumeBtn", m_resumeBtn);
    r.Field("m_pausePanel", m_pausePanel);
}

void UIGamePlaying::RegisterEvents() {
    Listen(EEventType::Game_Prepare, kHide);
    Listen(EEventType::Game_Playing, kShow);
    Listen(EEventType::Game_Win, kHide);
    Listen(EEventType::Game_Lose, kHide);
}

void UIGamePlaying::ConnectButtons() {
    Connect(m_winBtn, "m_winBtn", [] {
        if (GameController* game = GameController::Instance()) game->ChangeState(EGameState::GameWin);
    });
    Connect(m_loseBtn, "m_loseBtn", [] {
        if (GameController* game = GameController::Instance()) game->ChangeState(EGameState::GameLose);
    });
    Connect(m_addCoinBtn, "m_addCoinBtn", [] {
        if (ObjItem* coin = CoinItem()) coin->Add(kAddCoinAmount);
    });
    Connect(m_reduceCoinBtn, "m_reduceCoinBtn", [] {
        if (ObjItem* coin = CoinItem()) coin->Reduce(kReduceCoinAmount);
    });
    // A missing toggle is passed over silently, unlike a missing button, for which Connect writes
    // an error line.
    if (engine::Toggle* sound = m_soundToggle.get())
        sound->onValueChanged.AddListener([](bool on) { SoundSetting::SetOn(on); });
    Connect(m_pauseBtn, "m_pauseBtn", [this] { SetPaused(true); });
    Connect(m_resumeBtn, "m_resumeBtn", [this] { SetPaused(false); });
}

bool UIGamePlaying::IsPaused() const { return paused_; }

void UIGamePlaying::SetPaused(bool paused) {
    paused_ = paused;
    if (engine::GameObject* panel = m_pausePanel.get()) panel->SetActive(paused);
    // Resuming sets the scale to 1, whatever it was before the pause.
    engine::Time::setTimeScale(paused ? 0.0f : 1.0f);
    engine::Audio::SetPaused(paused, engine::Audio::PauseBy::Game);  // what rings now waits with the game
}

void UIGamePlaying::OnShowed(IEvent*) {
    // The setting may have changed on the prepare panel since.
    if (engine::Toggle* sound = m_soundToggle.get()) sound->SetIsOnWithoutNotify(SoundSetting::IsOn());
}

void UIGamePlaying::OnHided(IEvent*) {
    // A state change can arrive while paused; without this, time scale 0 would carry over into the
    // next state. When not paused, the time scale is left alone.
    if (IsPaused()) SetPaused(false);
}

void UIGamePlaying::OnDestroy() {
    // Time scale and audio hold are global and outlive the panel, so a panel destroyed while
    // paused has to release them itself.
    if (IsPaused()) SetPaused(false);
}
