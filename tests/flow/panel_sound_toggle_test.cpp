// The sound toggles, the prepare panel's and the one on the pause panel of
// play: a tap turns every sound off (and back on), the setting is kept in
// the player record across runs, and each toggle shows what the other set.
// Pause stops game time and holds the sound until Resume or until play is left.
#include "data/game_saver.h"
#include "panel_fixture.h"
#include "platform/audio/audio.h"
#include "platform/ui/toggle.h"
#include "platform/world.h"

using namespace engine;
using namespace panel_test;

namespace {

class SoundToggleTest : public PanelTest {
protected:
    ~SoundToggleTest() override { Audio::SetMuted(false); }
    static Toggle* SoundToggle(const char* name = "soundToggle") {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Toggle>() : nullptr;
    }
    void TapToggle(const char* name = "soundToggle") {
        Rect r = SoundToggle(name)->GetComponent<RectTransform>()->screenRect();
        const Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        Input::InjectPointer(PointerAction::Down, at);
        Step();
        Input::InjectPointer(PointerAction::Up, at);
        Step();
    }
};

}  // namespace

TEST_F(SoundToggleTest, ATapSilencesEverythingAndTheRecordKeepsIt) {
    LoadGameUi();
    Game().ChangeState(EGameState::GamePrepare);
    Step();
    ASSERT_NE(SoundToggle(), nullptr) << "the prepare panel shows the sound toggle";
    EXPECT_TRUE(SoundToggle()->isOn()) << "a new player has sound";
    EXPECT_FALSE(Audio::Muted());

    TapToggle();
    EXPECT_FALSE(SoundToggle()->isOn());
    EXPECT_FALSE(GameSaver::Instance().Record().soundOn);
    EXPECT_TRUE(Audio::Muted());

    // The next run reads it back from the slots.
    GameSaver::Instance().Save();
    GameSaver::Instance().ResetForTesting();
    EXPECT_FALSE(GameSaver::Instance().Record().soundOn);

    TapToggle();
    EXPECT_TRUE(SoundToggle()->isOn());
    EXPECT_TRUE(GameSaver::Instance().Record().soundOn);
    EXPECT_FALSE(Audio::Muted());
}

TEST_F(SoundToggleTest, InPlayTheToggleSilencesWithoutStoppingPlayAndPrepareShowsIt) {
    LoadGameUi();
    Game().ChangeState(EGameState::GamePlaying);
    Step();
    Tap("pauseBtn");
    ASSERT_NE(SoundToggle("playSoundToggle"), nullptr) << "the pause panel shows a sound toggle";
    EXPECT_TRUE(SoundToggle("playSoundToggle")->isOn());
    TapToggle("playSoundToggle");
    EXPECT_EQ(State(), EGameState::GamePlaying) << "play goes on";
    EXPECT_FALSE(GameSaver::Instance().Record().soundOn);
    EXPECT_TRUE(Audio::Muted());

    Game().ChangeState(EGameState::GamePrepare);
    Step();
    ASSERT_NE(SoundToggle(), nullptr);
    EXPECT_FALSE(SoundToggle()->isOn()) << "the prepare panel shows the setting made in play";
    TapToggle();
    EXPECT_FALSE(Audio::Muted());
    Game().ChangeState(EGameState::GamePlaying);
    Step();
    Tap("pauseBtn");
    EXPECT_TRUE(SoundToggle("playSoundToggle")->isOn()) << "and the other way round";
}

TEST_F(SoundToggleTest, PauseStopsGameTimeUntilResumeOrUntilPlayIsLeft) {
    LoadGameUi();
    Game().ChangeState(EGameState::GamePlaying);
    Step();
    EXPECT_EQ(FindSelectable("resumeBtn"), nullptr) << "no pause panel before a pause";
    EXPECT_FALSE(Audio::Paused());
    Tap("pauseBtn");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Audio::Paused()) << "what sounds waits with the game";
    EXPECT_TRUE(Clickable("resumeBtn"));
    EXPECT_FALSE(Clickable("pauseBtn")) << "the panel lies over the interface";
    EXPECT_FALSE(Clickable("winBtn"));
    // The app hidden and back while the panel is up: the sound still waits for Resume.
    Audio::SetPaused(true);
    Audio::SetPaused(false);
    EXPECT_TRUE(Audio::Paused()) << "the app's return does not end the game's pause";
    Tap("resumeBtn");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Audio::Paused());
    EXPECT_EQ(FindSelectable("resumeBtn"), nullptr) << "the panel closed";
    EXPECT_TRUE(Clickable("pauseBtn"));

    // Paused, then play left (a win from elsewhere, a level change): time runs again, no panel comes back.
    for (EGameState leave : {EGameState::GameWin, EGameState::GamePrepare}) {
        Game().ChangeState(EGameState::GamePlaying);
        Step();
        Tap("pauseBtn");
        ASSERT_EQ(Time::timeScale(), 0.0f);
        Game().ChangeState(leave);
        Step();
        EXPECT_EQ(Time::timeScale(), 1.0f) << EGameStateName(leave);
        EXPECT_FALSE(Audio::Paused()) << EGameStateName(leave);
        Game().ChangeState(EGameState::GamePlaying);
        Step();
        EXPECT_EQ(FindSelectable("resumeBtn"), nullptr) << EGameStateName(leave);
    }
}
