// The prepare panel's sound toggle: a tap turns every sound off (and back
// on), and the setting is kept in the player record across runs.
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
    Toggle* SoundToggle() {
        GameObject* go = GameObject::Find("soundToggle");
        return go ? go->GetComponent<Toggle>() : nullptr;
    }
    void TapToggle() {
        Rect r = SoundToggle()->GetComponent<RectTransform>()->screenRect();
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
