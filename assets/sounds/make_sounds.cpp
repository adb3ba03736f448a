// make_sounds: synthesises the game's sounds into WAV files (16-bit mono,
// 22050 Hz) in the folder given, at build time, so that nothing is
// downloaded. Every sound is a fixed recipe of sines, envelopes and a seeded
// noise, so each build writes the same bytes.
//
//   make_sounds OUT_DIR     writes OUT_DIR/NAME.wav for every sound below
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr int kStackPitches = 10;  // pop_0 .. pop_9 rise along a carried stack

using Samples = std::vector<double>;

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

// Adds a sine of `hz` (sliding to `toHz`) from `at` for `seconds`, shaped by
// an attack and an exponential decay.
void Tone(Samples& s, double at, double seconds, double hz, double toHz, double gain, double attack, double decay) {
    const size_t start = static_cast<size_t>(at * kRate), n = static_cast<size_t>(seconds * kRate);
    if (s.size() < start + n) s.resize(start + n, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = hz + (toHz - hz) * (t / seconds);
        phase += 2 * kPi * f / kRate;
        const double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t / decay);
        s[start + i] += gain * env * std::sin(phase);
    }
}

// A short burst of seeded noise (a click's edge).
void Noise(Samples& s, double at, double seconds, double gain, uint32_t seed) {
    const size_t start = static_cast<size_t>(at * kRate), n = static_cast<size_t>(seconds * kRate);
    if (s.size() < start + n) s.resize(start + n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double v = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        s[start + i] += gain * v * (1.0 - static_cast<double>(i) / n);
    }
}

double Semitones(double hz, double steps) { return hz * std::pow(2.0, steps / 12.0); }

// A soft bubble pop, `step` semitones up the scale.
Samples Pop(int step, double base, double gain) {
    Samples s;
    const double hz = Semitones(base, 2.0 * step);
    Tone(s, 0, 0.09, hz * 1.5, hz, gain, 0.002, 0.025);
    Tone(s, 0, 0.06, hz * 3.0, hz * 2.0, gain * 0.25, 0.001, 0.012);
    return s;
}

Samples Hum() {
    // One second that loops without a seam: whole cycles of every partial.
    Samples s = Silence(1.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wobble = 0.75 + 0.25 * std::sin(2 * kPi * 3 * t);
        s[i] = 0.16 * wobble * (std::sin(2 * kPi * 98 * t) + 0.5 * std::sin(2 * kPi * 196 * t) +
                                0.15 * std::sin(2 * kPi * 294 * t));
    }
    return s;
}

Samples Coin() {
    Samples s;
    Tone(s, 0, 0.22, 2093, 2093, 0.35, 0.001, 0.05);
    Tone(s, 0, 0.22, 3136, 3136, 0.22, 0.001, 0.04);
    Tone(s, 0.05, 0.25, 2637, 2637, 0.3, 0.001, 0.06);
    return s;
}

Samples Register() {
    Samples s;
    Noise(s, 0, 0.03, 0.3, 7);
    Tone(s, 0.02, 0.7, 1319, 1319, 0.35, 0.002, 0.18);
    Tone(s, 0.02, 0.7, 2637, 2637, 0.12, 0.002, 0.1);
    Tone(s, 0.12, 0.8, 1760, 1760, 0.35, 0.002, 0.22);
    Tone(s, 0.12, 0.8, 3520, 3520, 0.1, 0.002, 0.12);
    return s;
}

Samples Tick() {
    Samples s;
    Tone(s, 0, 0.04, 1800, 1500, 0.3, 0.001, 0.008);
    return s;
}

Samples Fanfare() {
    Samples s;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const double at = 0.11 * i, length = i == 3 ? 0.9 : 0.3, decay = i == 3 ? 0.35 : 0.12;
        Tone(s, at, length, notes[i], notes[i], 0.3, 0.005, decay);
        Tone(s, at, length, notes[i] * 2, notes[i] * 2, 0.1, 0.005, decay * 0.6);
        Tone(s, at, length, notes[i] * 3, notes[i] * 3, 0.05, 0.005, decay * 0.4);
    }
    return s;
}

Samples Click() {
    Samples s;
    Tone(s, 0, 0.03, 1200, 900, 0.3, 0.001, 0.006);
    Noise(s, 0, 0.006, 0.12, 3);
    return s;
}

// Sixteen seconds of soft chords with a slow arpeggio, looping without a seam.
Samples Music() {
    Samples s = Silence(16.0);
    const double chords[4][3] = {{261.63, 329.63, 392.0},   // C
                                 {220.0, 261.63, 329.63},   // Am
                                 {174.61, 220.0, 261.63},   // F
                                 {196.0, 246.94, 293.66}};  // G
    for (int c = 0; c < 4; ++c) {
        const double at = 4.0 * c;
        for (double hz : chords[c]) {
            Tone(s, at, 4.0, hz / 2, hz / 2, 0.05, 0.8, 3.0);
            Tone(s, at, 4.0, hz, hz, 0.035, 1.0, 2.5);
        }
        for (int n = 0; n < 8; ++n) {
            const double hz = chords[c][n % 3] * (n >= 3 && n < 6 ? 2.0 : 1.0);
            Tone(s, at + 0.5 * n, 0.5, hz * 2, hz * 2, 0.045, 0.01, 0.18);
        }
    }
    s.resize(static_cast<size_t>(16.0 * kRate));  // tails past the end would break the loop
    return s;
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32000));
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "make_sounds: usage: make_sounds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<std::pair<std::string, Samples>> sounds = {
        {"hum", Hum()},   {"coin", Coin()},   {"register", Register()}, {"tick", Tick()},
        {"fanfare", Fanfare()}, {"click", Click()}, {"music", Music()},
    };
    for (int i = 0; i < kStackPitches; ++i) {
        sounds.emplace_back("pop_" + std::to_string(i), Pop(i, 520, 0.5));
        sounds.emplace_back("put_" + std::to_string(i), Pop(i, 330, 0.42));
    }
    for (const auto& [name, samples] : sounds)
        if (!WriteWav(dir / (name + ".wav"), samples)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", (dir / (name + ".wav")).c_str());
            return 1;
        }
    return 0;
}
