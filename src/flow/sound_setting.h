// The player's sound setting (the record's soundOn, toggled on the prepare
// panel) applied to the audio, and the music that plays under the game.
// The sounds of what happens on the floor are the feedback room's
// (feel/game_sound.h). Silent without an audio device.
#pragma once

namespace SoundSetting {

bool IsOn();
void SetOn(bool on);
// The record's setting, applied to the audio (buttons click while it is on).
void Apply();
void StartMusic();

}  // namespace SoundSetting
