// GameSound: the game's sounds by what happens, over engine::Audio; played by
// the feedback room as it watches the floor. The player's setting and the
// music are flow/sound_setting.h.
//
// The sounds are synthesised at build time (assets/sounds/make_sounds.cpp);
// pops come in kStackPitches steps so that a stack rises in pitch as it
// grows. Everything is silent without an audio device.
#pragma once

namespace GameSound {

inline constexpr int kStackPitches = 10;

void PickUp(int stackIndex);   // an item taken into the player's stack, 0 at the bottom
void PutDown(int stackIndex);  // an item put down onto a station's stack
void Coin();                   // one cash bundle credited
void Register();               // a customer pays
void Tick();                   // money drained into an unlock zone
void Fanfare();                // an unlock zone paid
int StartHum();                // a washing machine at work; the handle for StopHum
void StopHum(int handle);

}  // namespace GameSound
