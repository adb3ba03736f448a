/*
 * Turns sound names into playing SDL2_mixer channels, working from one process-wide state that
 * holds the sample cache, the running loops and the music. Until Open succeeds, the mute flag, the
 * pause holds and the wanted music are only recorded, and Open starts that music. Starting a sound
 * consults mute and pause, and changing either one adjusts what is already running. Without
 * LAUNDRY_AUDIO, a silent set of the same functions is built that remembers only mute and pause.
 */
#include "platform/audio/audio.h"

#if LAUNDRY_AUDIO
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/log.h"
#include "platform/resources.h"

namespace engine {
namespace {

// One-shots and loops share these channels, and SetMuted walks the same count to find the ones to
// halt.
constexpr int kChannels = 24;

// The volume is the one the caller asked for, not the one in force, so unmuting can restore it.
struct Loop {
    int channel = -1;
    float volume = 1.0f;
};

struct State {
    bool open = false;
    bool muted = false;
    unsigned pausedBy = 0;  // Audio::PauseBy bits
    std::map<std::string, Mix_Chunk*> chunks;
    // Names that failed to load, so each is looked up and logged once until Close clears the set.
    std::set<std::string> missing;
    std::map<int, Loop> loops;  // by handle
    // Starts at 1 because StartLoop returns 0 for "nothing plays".
    int nextLoop = 1;
    Mix_Music* music = nullptr;
    std::string musicName;
    float musicVolume = 1.0f;
};

State& S() {
    static State s;
    return s;
}

#if defined(__linux__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA (which SDL loads by itself) prints its own
// complaints on stderr; a game without a device should say nothing.
void QuietAlsa() {
#if defined(__linux__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The handle is left open on purpose of effect: the library stays loaded with the handler set,
    // and SDL's own load of it gets the same instance.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
#endif
}

// Maps 0..1 onto the mixer's 0..128, rounding down: 0.5 gives 64. The clamp also matters below
// zero, because SDL2_mixer takes a negative volume as a query and would leave the old one in
// place.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

// The sound's file read through the resources (so tests and installs find it the same way).
SDL_RWops* OpenSound(const std::string& name) {
    std::optional<std::string> path = Resources::PathOf("sounds/" + name + ".wav");
    return path ? SDL_RWFromFile(path->c_str(), "rb") : nullptr;
}

// Returns the cached sample, loading it on first use, or null when it cannot be had. The cache
// owns the chunk until Close, so callers must not free it.
Mix_Chunk* Chunk(const std::string& name) {
    State& s = S();
    if (auto it = s.chunks.find(name); it != s.chunks.end()) return it->second;
    if (s.missing.count(name)) return nullptr;
    SDL_RWops* rw = OpenSound(name);
    // The 1 hands the stream to the mixer, which closes it whether or not loading succeeds.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        LogError("Sound \"" + name + "\": cannot load sounds/" + name + ".wav (" + Mix_GetError() + "); it stays silent");
        s.missing.insert(name);
        return nullptr;
    }
    s.chunks[name] = chunk;
    return chunk;
}

}  // namespace

bool Audio::Open() {
    State& s = S();
    if (s.open) return true;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the subsystem start above, so a failed Open leaves nothing held and can be tried
        // again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    if (!s.musicName.empty()) {
        // Moved into a local because PlayMusic takes a reference and writes s.musicName itself.
        const std::string music = std::exchange(s.musicName, std::string());
        PlayMusic(music, s.musicVolume);  // asked for before the device was open
        if (s.pausedBy) Mix_PauseMusic();
    }
    return true;
}

// Halts playback before freeing the samples it reads, and frees them while the mixer is still
// open. Mute and pause holds survive into the next Open; loops, cached sounds and the music name
// do not, so music has to be asked for again.
void Audio::Close() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    for (auto& [name, chunk] : s.chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const bool muted = s.muted;
    const unsigned pausedBy = s.pausedBy;
    s = State();
    s.muted = muted;
    s.pausedBy = pausedBy;
}

bool Audio::IsOpen() { return S().open; }

void Audio::Play(const std::string& name, float volume) {
    State& s = S();
    if (!s.open || s.muted || s.pausedBy) return;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return;
    // With every channel busy this returns -1 and the sound is dropped. Channels are reused, so
    // the volume is set on each start to replace the previous sound's.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

int Audio::StartLoop(const std::string& name, float volume) {
    State& s = S();
    if (!s.open) return 0;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, -1);
    if (channel < 0) return 0;
    // A muted loop still takes a channel and runs at 0, so unmuting finds it in place.
    Mix_Volume(channel, s.muted ? 0 : MixVolume(volume));
    if (s.pausedBy) Mix_Pause(channel);
    const int handle = s.nextLoop++;
    s.loops[handle] = {channel, volume};
    return handle;
}

void Audio::StopLoop(int handle) {
    State& s = S();
    auto it = s.loops.find(handle);
    if (it == s.loops.end()) return;
    if (s.open) Mix_HaltChannel(it->second.channel);
    s.loops.erase(it);
}

// Asking for the track already playing only changes its volume and does not restart it. Any other
// request frees the old track before loading the new one.
void Audio::PlayMusic(const std::string& name, float volume) {
    State& s = S();
    s.musicVolume = volume;
    if (!s.open) {
        s.musicName = name;  // starts when the device opens
        return;
    }
    Mix_VolumeMusic(s.muted ? 0 : MixVolume(volume));
    if (s.music && s.musicName == name && Mix_PlayingMusic()) return;
    if (s.music) Mix_FreeMusic(s.music);
    SDL_RWops* rw = OpenSound(name);
    // Music is read while it plays, so the stream must outlive this call; the 1 makes the mixer
    // close it along with the music.
    s.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    s.musicName = name;
    if (!s.music) {
        LogError("Music \"" + name + "\": cannot load sounds/" + name + ".wav (" + Mix_GetError() + "); it stays silent");
        return;
    }
    Mix_PlayMusic(s.music, -1);
    if (s.pausedBy) Mix_PauseMusic();
}

// While the device is closed only the flag changes, and later starts read it.
void Audio::SetMuted(bool muted) {
    State& s = S();
    s.muted = muted;
    if (!s.open) return;
    for (const auto& [handle, loop] : s.loops) Mix_Volume(loop.channel, muted ? 0 : MixVolume(loop.volume));
    if (muted) {
        // One-shot sounds still ringing stop too; loops keep running at volume 0.
        for (int c = 0; c < kChannels; ++c)
            if (std::none_of(s.loops.begin(), s.loops.end(), [c](const auto& l) { return l.second.channel == c; }))
                Mix_HaltChannel(c);
    }
    Mix_VolumeMusic(muted ? 0 : MixVolume(s.musicVolume));
}

bool Audio::Muted() { return S().muted; }

// Holds are bits, so the mixer is touched only when the first hold arrives or the last one leaves.
// With App (1) and Game (2) both set the value is 3; releasing App leaves 2 and the sound stays
// held; releasing Game gives 0 and it resumes.
void Audio::SetPaused(bool paused, PauseBy by) {
    State& s = S();
    const bool was = s.pausedBy != 0;
    const unsigned bit = static_cast<unsigned>(by);
    s.pausedBy = paused ? s.pausedBy | bit : s.pausedBy & ~bit;
    if (!s.open || was == (s.pausedBy != 0)) return;
    if (s.pausedBy) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

bool Audio::Paused() { return S().pausedBy != 0; }

}  // namespace engine

#else  // a platform without SDL2_mixer: no device to open, so every call is silent

namespace engine {
namespace {
// Kept even without a device, so Muted() and Paused() still report what was set.
bool g_muted = false;
unsigned g_pausedBy = 0;
}
bool Audio::Open() { return false; }
void Audio::Close() {}
bool Audio::IsOpen() { return false; }
void Audio::Play(const std::string&, float) {}
int Audio::StartLoop(const std::string&, float) { return 0; }
void Audio::StopLoop(int) {}
void Audio::PlayMusic(const std::string&, float) {}
void Audio::SetMuted(bool muted) { g_muted = muted; }
bool Audio::Muted() { return g_muted; }
void Audio::SetPaused(bool paused, PauseBy by) {
    g_pausedBy = paused ? g_pausedBy | static_cast<unsigned>(by) : g_pausedBy & ~static_cast<unsigned>(by);
}
bool Audio::Paused() { return g_pausedBy != 0; }
}  // namespace engine

#endif
