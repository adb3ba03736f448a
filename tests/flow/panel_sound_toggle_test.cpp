// The sound toggles, the prepare panel's and the one reachable in play: a
// tap turns every sound off (and back on), the setting is kept in the player
// record across runs, and each toggle shows what the other set.
#include "data/game_saver.h"
#include "panel_fixture.h"
#include "platform/audio/audio.h"
#include "platform/ui/toggle.h"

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
    ASSERT_NE(SoundToggle("playSoundToggle"), nullptr) << "the playing panel shows a sound toggle";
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
    EXPECT_TRUE(SoundToggle("playSoundToggle")->isOn()) << "and the other way round";
}
