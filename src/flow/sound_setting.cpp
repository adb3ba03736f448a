/*
 * Keeps the sound flag in the player record and mutes the audio to match.
 */
#include "flow/sound_setting.h"

#include "data/game_saver.h"
#include "platform/audio/audio.h"
#include "platform/ui/selectable.h"

namespace SoundSetting {

bool IsOn() { return GameSaver::Instance().Record().soundOn; }

void SetOn(bool on) {
    // The record is written first because Apply reads the flag back through IsOn.
    GameSaver::Instance().Record().soundOn = on;
    Apply();
}

void Apply() {
    engine::Audio::SetMuted(!IsOn());
    engine::Selectable::clickSound = "click";
}

void StartMusic() { engine::Audio::PlayMusic("music", 0.35f); }

}  // namespace SoundSetting
