/*
 * Maps game events to named clips at fixed volumes; the hum is a loop that runs until its StartHum
 * handle is given to StopHum.
 */
#include "feel/game_sound.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio.h"

namespace GameSound {
namespace {

// Indices outside the range use the nearest step: "pop" with 12 gives pop_9, with -1 pop_0.
std::string Step(const char* kind, int index) {
    return std::string(kind) + "_" + std::to_string(std::clamp(index, 0, kStackPitches - 1));
}

}  // namespace

void PickUp(int stackIndex) { engine::Audio::Play(Step("pop", stackIndex), 0.7f); }
void PutDown(int stackIndex) { engine::Audio::Play(Step("put", stackIndex), 0.6f); }
void Coin() { engine::Audio::Play("coin", 0.45f); }
void Register() { engine::Audio::Play("register", 0.7f); }
void Tick() { engine::Audio::Play("tick", 0.35f); }
void Fanfare() { engine::Audio::Play("fanfare", 0.8f); }
int StartHum() { return engine::Audio::StartLoop("hum", 0.25f); }
void StopHum(int handle) { engine::Audio::StopLoop(handle); }

}  // namespace GameSound
