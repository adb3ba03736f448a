/*
 * Runs the panel before play: its buttons ask the game controller or the level manager for the
 * next step, and its set-up starts the audio. Each showing brings the sound toggle and the level
 * button up to date, since both depend on state that can change while the panel is hidden.
 */
#include "flow/ui_game_prepare.h"

#include <cctype>

#include "data/dict_level.h"
#include "flow/game_controller.h"
#include "flow/game_level_manager.h"
#include "flow/sound_setting.h"

ENGINE_REGISTER_COMPONENT(UIGamePrepare);

namespace {

std::string Upper(std::string s) {
    // std::toupper is undefined for negative values other than EOF, hence the unsigned char cast.
    // It works byte by byte: "Level 2" becomes "LEVEL 2".
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void UIGamePrepare::Reflect(engine::Reflector& r) {
    UIBasePanel::Reflect(r);
    r.Field("m_startBtn", m_startBtn);
    r.Field("m_shopBtn", m_shopBtn);
    r.Field("m_soundToggle", m_soundToggle);
    r.Field("m_levelBtn", m_levelBtn);
    r.Field("m_levelLabel", m_levelLabel);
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
    // The level is looked up at the click, not remembered from the last showing; 0 means there is
    // none and the click does nothing.
    Connect(m_levelBtn, "m_levelBtn", [] {
        if (GameLevelManager* levels = GameLevelManager::Instance())
            if (const int32_t other = levels->OtherReachedLevel()) levels->PlayReachedLevel(other);
    });
    // The mute is applied before the music starts, so a player with sound off does not hear its
    // beginning.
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
    ShowLevelButton();
}

void UIGamePrepare::ShowLevelButton() {
    engine::Button* button = m_levelBtn.get();
    if (!button) return;
    const GameLevelManager* levels = GameLevelManager::Instance();
    // 0 covers both a missing manager and no other reached level, and skips the table lookup
    // below.
    const int32_t other = levels ? levels->OtherReachedLevel() : 0;
    const LEVEL_DATA* row = nullptr;
    try {
        row = other ? DICT_LEVEL::Para().Find(other) : nullptr;
    } catch (const std::exception&) {
        row = nullptr;  // unreadable tables: the loader has said so
    }
    // A null row hides the button, whether there is no other level, no row for it or no readable
    // table.
    button->gameObject()->SetActive(row != nullptr);
    if (row && m_levelLabel) m_levelLabel->text = "TO THE " + Upper(row->NAME);
}
