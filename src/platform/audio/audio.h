// Audio: plays named sounds (resources "sounds/NAME.wav") through SDL2_mixer.
//
// Open() takes the default output device; without one (a virtual display,
// a headless run, a test) it fails and every call below does nothing, so the
// game is silent and otherwise unchanged. Sounds are loaded at first use and
// kept; a missing sound logs one error line and stays silent.
//
// Muting silences everything at once: one-shot sounds are not started,
// loops and music keep their place at volume 0 and sound again on unmute.
// Pausing holds what plays where it is, until every hold is let go.
#pragma once
#include <string>

namespace engine {

class Audio {
public:
    // Opens the output device; false (and silent) when there is none.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // Plays NAME once at `volume` (0..1).
    static void Play(const std::string& name, float volume = 1.0f);
    // Starts NAME looping; the handle for StopLoop, or 0 when nothing plays.
    static int StartLoop(const std::string& name, float volume = 1.0f);
    static void StopLoop(int handle);
    // Loops NAME as the music (replacing the music playing, if another);
    // asked for before Open, it starts when the device opens.
    static void PlayMusic(const std::string& name, float volume);

    static void SetMuted(bool muted);
    static bool Muted();
    // Who holds the sound: the app (hidden, minimised) or the game's own
    // pause. Sound goes on when neither does.
    enum class PauseBy : unsigned { App = 1, Game = 2 };
    // Holds every sound and the music where they are, or lets `by`'s hold go;
    // a one-shot asked for while held is not started, a loop starts held.
    static void SetPaused(bool paused, PauseBy by = PauseBy::App);
    static bool Paused();
};

}  // namespace engine
