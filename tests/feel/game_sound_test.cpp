// The game's sounds through a real audio device: SDL's disk driver writes
// what the mixer plays into a file. On the laundry level, taking a bundle
// into the player's stack is heard; with the sound toggle off the same run
// writes nothing but silence; a sound that rings when the game pauses waits
// (silence) and goes on at resume.
#include "feel/game_sound.h"
#include "flow/sound_setting.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "customers/counter_producer.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "level_fixture.h"

using namespace engine;

namespace {

std::vector<int16_t> Samples(const std::filesystem::path& file, size_t fromByte = 0) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out;
    for (size_t i = fromByte & ~size_t{1}; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return out;
}

int Loudest(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// What the mixer writes per second of audio: 44100 frames of two 16-bit channels.
constexpr double kBytesPerSecond = 44100.0 * 2 * 2;

class GameSoundDiskTest : public feel_test::LaundryLevelTest {
protected:
    void SetUp() override {
        output = root_ / "audio.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ASSERT_TRUE(Audio::Open()) << "SDL's disk audio driver did not open";
        ASSERT_NO_FATAL_FAILURE(LoadLevel());
    }
    void TearDown() override {
        Audio::Close();
        SoundSetting::SetOn(true);  // the record is the process's: the next test starts with sound
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The device writes on its own thread at its own pace, which no game step
    // drives: waits until it has written `seconds` more of audio (not for a span
    // of wall time), failing if it stops writing.
    void AwaitAudio(double seconds) {
        const auto want = std::filesystem::file_size(output) + static_cast<std::uintmax_t>(seconds * kBytesPerSecond);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::filesystem::file_size(output) < want) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the audio device stopped writing";
            std::this_thread::yield();
        }
    }
    // Waits for dirty clothes at the drop-off counter, listens to the floor
    // for a moment, then walks the player in; the audio written before and after.
    void PickUpABundle(std::vector<int16_t>& before, std::vector<int16_t>& after) {
        ASSERT_TRUE(StepUntil([&] { return drop->NowOutputAreaCount() > 0; })) << "no customer left clothes";
        ASSERT_NO_FATAL_FAILURE(AwaitAudio(0.3));
        const size_t mark = std::filesystem::file_size(output);
        before = Samples(output);
        player->transform()->setPosition(drop->GetOutputAreaPosition());
        ASSERT_TRUE(StepUntil([&] { return player->Collector()->ItemsCountInHand() > 0; }, 120));
        Step(2);
        ASSERT_NO_FATAL_FAILURE(AwaitAudio(0.4));  // the pop is shorter than this
        Audio::Close();
        after = Samples(output, mark);
    }

    std::filesystem::path output;
};

}  // namespace

TEST_F(GameSoundDiskTest, TakingABundleIsHeard) {
    std::vector<int16_t> before, after;
    ASSERT_NO_FATAL_FAILURE(PickUpABundle(before, after));
    ASSERT_FALSE(before.empty()) << "the device was writing";
    EXPECT_EQ(Loudest(before), 0) << "nothing sounds before the pick-up";
    EXPECT_GT(Loudest(after), 2000) << "the pop of the pick-up";
}

TEST_F(GameSoundDiskTest, WithTheToggleOffTheSameRunIsSilent) {
    SoundSetting::SetOn(false);
    EXPECT_FALSE(SoundSetting::IsOn());
    std::vector<int16_t> before, after;
    ASSERT_NO_FATAL_FAILURE(PickUpABundle(before, after));
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(Loudest(before), 0);
    EXPECT_EQ(Loudest(after), 0) << "muted: silence";
}

TEST_F(GameSoundDiskTest, APauseHoldsWhatRingsAndResumeLetsItGoOn) {
    const int hum = GameSound::StartHum();
    ASSERT_NE(hum, 0);
    const auto Listen = [&](double seconds) {
        AwaitAudio(0.1);  // what the device had mixed before the change
        const size_t mark = std::filesystem::file_size(output);
        AwaitAudio(seconds);
        return Loudest(Samples(output, mark));
    };
    EXPECT_GT(Listen(0.3), 500) << "the hum plays";
    Audio::SetPaused(true, Audio::PauseBy::Game);
    EXPECT_EQ(Listen(0.3), 0) << "paused: the hum waits";
    GameSound::Coin();
    Audio::SetPaused(true);  // the app hidden and back meanwhile
    Audio::SetPaused(false);
    EXPECT_EQ(Listen(0.3), 0) << "no coin while paused, and the app's return leaves the game's pause";
    Audio::SetPaused(false, Audio::PauseBy::Game);
    EXPECT_GT(Listen(0.3), 500) << "resumed: the hum goes on";
    GameSound::StopHum(hum);
}
