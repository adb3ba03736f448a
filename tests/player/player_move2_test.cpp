// The drag mover: the speed ramp, directions on the ground, the play gate of
// a level entered through start-up, levels and their refusals.
#include "player/player_move2.h"

#include <cmath>

#include "floor/game_manager.h"
#include "flow/game_controller.h"
#include "player/universal_animator.h"
#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

// Drags a pointer over a small scene and measures how far the hero walks, to check the speed ramp,
// directions, play gate, upgrade table and error reports. Load builds the scene and fetches the
// mover and animator; Drag then presses, moves and holds, and leaves the pointer down, so a test
// must Release before it drags again. Expected distances are speed times held time, with 60 frames
// to the second. StartUpEntryTest reuses Load but sets up the game-state controller first, which
// makes the mover obey the game state.
class PlayerMove2Test : public PlayerTest {
public:
    void Load(const std::string& moverFields = "") {
        LoadScene(RegistryObject() + "," + GroundObject() + "," + HeroObject(moverFields));
        mover = Get<PlayerMove2>("Hero");
        animator = Get<Animator>("Hero");
        ASSERT_TRUE(mover && animator);
    }
    // Presses at kOffUI, drags by `drag` and holds for `frames` frames; returns
    // the ground distance walked while held (after the frame of the drag).
    Vector3 Drag(Vector2 drag, int frames) {
        Press(kOffUI);
        MoveTo(kOffUI + drag);
        // Read after the press frame and the drag frame, so the result covers exactly the
        // requested number of frames at the drag's speed.
        const Vector3 from = PositionOf("Hero");
        Step(frames, kDt);
        const Vector3 walked = PositionOf("Hero") - from;
        return Vector3{walked.x, 0, walked.z};
    }
    PlayerMove2* mover = nullptr;
    Animator* animator = nullptr;
};

struct RampCase {
    float drag;
    float fraction;  // of full speed, and the walk blend
};

}  // namespace

TEST_F(PlayerMove2Test, SpeedGrowsFromTheRejectionToTheFullSpeedDistance) {
    // Defaults: rejection 10, full speed at 20; speed 6 at level 0.
    const RampCase cases[] = {{5, 0}, {9.9f, 0}, {10, 0.5f}, {15, 0.75f}, {20, 1}, {200, 1}};
    Load();
    ASSERT_FLOAT_EQ(mover->swipeRejetion, 10);
    ASSERT_FLOAT_EQ(mover->maxSwipeDistance, 20);
    ASSERT_FLOAT_EQ(mover->MoveSpeed(), 6);
    for (const RampCase& c : cases) {
        SCOPED_TRACE("drag " + std::to_string(c.drag));
        const int frames = 60;
        const Vector3 walked = Drag({0, c.drag}, frames);
        // For the 15 pixel drag this is 0.75 * 6 * 60 / 60 = 4.5 units.
        EXPECT_NEAR(Flat(walked), c.fraction * 6.0f * frames * kDt, 1e-3f);
        EXPECT_NEAR(mover->NormalizedMoveSpeed(), c.fraction, 1e-5f);
        EXPECT_NEAR(animator->GetFloat("Blend"), c.fraction, 1e-5f);
        Release(kOffUI + Vector2{0, c.drag});
        EXPECT_EQ(mover->NormalizedMoveSpeed(), 0.0f) << "released: standing";
        EXPECT_EQ(animator->GetFloat("Blend"), 0.0f);
    }
}

TEST_F(PlayerMove2Test, ScreenUpWalksPlusZAndScreenRightPlusX) {
    struct Case {
        Vector2 drag;
        // Screen x becomes world x and screen y world z, at unit length: (60, 60) gives 0.7071 on
        // both axes.
        Vector3 way;
    } cases[] = {{{0, 100}, {0, 0, 1}}, {{100, 0}, {1, 0, 0}}, {{0, -100}, {0, 0, -1}},
                 {{-100, 0}, {-1, 0, 0}}, {{60, 60}, {0.7071f, 0, 0.7071f}}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drag.x) + "," + std::to_string(c.drag.y));
        const Vector3 walked = Drag(c.drag, 30);
        const Vector3 dir = walked.normalized();
        EXPECT_NEAR(dir.x, c.way.x, 1e-3f);
        EXPECT_NEAR(dir.z, c.way.z, 1e-3f);
        const Vector3 facing = GameObject::Find("Hero")->transform()->forward();
        EXPECT_NEAR(facing.x, c.way.x, 1e-3f);
        EXPECT_NEAR(facing.z, c.way.z, 1e-3f);
        Release(kOffUI + c.drag);
    }
}

TEST_F(PlayerMove2Test, AShortDragStandsStillWithoutEvenFalling) {
    // Placed in the air: a rejected drag skips the move, gravity included; a release stands (and falls).
    LoadScene(RegistryObject() + "," + GroundObject() + "," + HeroObject("", "[0, 3, 0]"));
    // Read after the scene's first frame, as the hero may already have moved from its height of 3
    // by then.
    const float y0 = PositionOf("Hero").y;
    Press(kOffUI);
    MoveTo(kOffUI + Vector2{0, 5});
    Step(10, kDt);
    EXPECT_FLOAT_EQ(PositionOf("Hero").y, y0);
    Release(kOffUI + Vector2{0, 5});
    Step(10, kDt);
    EXPECT_LT(PositionOf("Hero").y, y0);
}

TEST_F(PlayerMove2Test, ALevelOpenedByItselfMovesFromTheFirstFrame) {
    // Passing false leaves the first frame unrun, so the press can be queued to arrive in the same
    // frame as the Starts.
    LoadScene(RegistryObject() + "," + GroundObject() + "," + HeroObject(), false);
    ASSERT_FALSE(GameManager::Instance()->IsStartGameEntered);
    Input().InjectPointer(PointerAction::Down, kOffUI);
    Step(1, kDt);  // the scene's first frame: Starts, then the press is seen
    mover = Get<PlayerMove2>("Hero");
    EXPECT_FALSE(mover->IsStartGameEntered());
    EXPECT_EQ(mover->startPosition(), kOffUI);
    MoveTo(kOffUI + Vector2{0, 100});
    EXPECT_NEAR(PositionOf("Hero").z, 6.0f * kDt, 1e-4f);
}

class StartUpEntryTest : public PlayerMove2Test {
public:
    // A level entered through start-up: the game-state controller exists before the level.
    void SetUp() override {
        // The controller and its state must be in place before Load. Without a controller the
        // mover reports IsStartGameEntered as false and walks at once, as in the test above.
        game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        game->m_gameState = EGameState::GamePrepare;
        Load();
        ASSERT_TRUE(mover->IsStartGameEntered());
    }
    GameController* game = nullptr;
};

TEST_F(StartUpEntryTest, WhilePreparingADragNeitherMovesNorTurnsNorAnimates) {
    // Standing would write 0 and a drag this long 1, so 0.3 survives only if nothing writes the
    // blend.
    animator->SetFloat("Blend", 0.3f);
    const Quaternion facing = GameObject::Find("Hero")->transform()->rotation();
    const Vector3 walked = Drag({100, 0}, 30);
    EXPECT_EQ(Flat(walked), 0.0f);
    EXPECT_EQ(GameObject::Find("Hero")->transform()->rotation(), facing);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.3f) << "the animation is left as it was";
    EXPECT_EQ(mover->startPosition(), Vector2{}) << "no press recorded while suspended";
    Release(kOffUI + Vector2{100, 0});
}

TEST_F(StartUpEntryTest, WhilePlayingItMoves) {
    // The state is changed on the running scene without a reload, so the mover has to notice it by
    // itself, here and at the win below.
    game->m_gameState = EGameState::GamePlaying;
    const Vector3 walked = Drag({100, 0}, 30);
    EXPECT_NEAR(walked.x, 6.0f * 30 * kDt, 1e-3f);
    Release(kOffUI + Vector2{100, 0});

    // A won level stops the player again.
    game->m_gameState = EGameState::GameWin;
    EXPECT_EQ(Flat(Drag({100, 0}, 30)), 0.0f);
}

TEST_F(PlayerMove2Test, UpgradesClimbTheTableAndStopAtItsEnd) {
    Load();
    test_support::LogCapture logs;
    EXPECT_EQ(mover->MaxLevel(), 1);
    // The price comes from the current level's row: 100 at level 0, and 0 at level 1, the last
    // row.
    EXPECT_EQ(mover->GoldForUpgrade(), 100);
    EXPECT_FALSE(mover->IsFullLevel());
    mover->Upgrade();
    EXPECT_EQ(mover->MoveLevel(), 1);
    EXPECT_FLOAT_EQ(mover->MoveSpeed(), 8);
    EXPECT_EQ(mover->GoldForUpgrade(), 0);
    EXPECT_TRUE(mover->IsFullLevel());
    EXPECT_EQ(logs.Count(LogType::Error), 0);

    mover->Upgrade();
    EXPECT_TRUE(logs.Contains("已升到满级"));
    EXPECT_EQ(mover->MoveLevel(), 1);

    // 2 is the first index past the two-row table and -1 the first below it. A refused level
    // leaves both level and speed alone.
    for (int bad : {2, 99, -1}) {
        // Cleared on each pass, so the message has to come from this call.
        logs.lines.clear();
        mover->SetMoveLevel(bad);
        EXPECT_TRUE(logs.Contains("玩家速度级别不正确")) << bad;
        EXPECT_EQ(mover->MoveLevel(), 1);
        EXPECT_FLOAT_EQ(mover->MoveSpeed(), 8);
    }
    mover->SetMoveLevel(0);
    EXPECT_FLOAT_EQ(mover->MoveSpeed(), 6);

    // The written speed is what the next walk uses.
    mover->SetMoveSpeed(3);
    EXPECT_NEAR(Flat(Drag({0, 100}, 60)), 3.0f, 1e-3f);
}

TEST_F(PlayerMove2Test, BadTablesAndStickSettingsAreReportedAndPlayGoesOn) {
    // Each row gives the faulty fields, a piece of the expected message, and the level and speed
    // play continues with. A start level outside the table goes to the nearest end: 5 becomes 1
    // with speed 8, -3 becomes 0 with speed 6. An empty table leaves level 0 at the default speed.
    struct Case {
        const char* name;
        std::string fields;
        const char* error;
        int level;
        float speed;
    } cases[] = {
        {"empty table", R"("moveDataList": [])", "empty speed table", 0, PlayerMove2::kDefaultMoveSpeed},
        {"start past the table", R"("moveLevel": 5)", "玩家速度级别不正确", 1, 8},
        {"negative start", R"("moveLevel": -3)", "玩家速度级别不正确", 0, 6},
        {"rejection not below full speed", R"("swipeRejetion": 30)", "摇杆死区应小于摇杆最大距离", 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LogCapture logs;
        // The table override replaces the fixture's own; the others keep it.
        std::string fields = c.fields;
        // HeroObject writes its own moveDataList, and a second one would repeat the key. The hero
        // is spelled out here instead, with the usual table added only if the row brings none.
        LoadScene(RegistryObject() + "," + GroundObject() + "," +
                  R"({"name": "Hero", "tag": "Player", "components": [
                       {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
                       {"type": "PlayerMove2", )" +
                  (fields.find("moveDataList") == std::string::npos
                       ? R"("moveDataList": [{"level": 0, "moveSpeed": 6, "goldForUpdate": 100},
                                             {"level": 1, "moveSpeed": 8, "goldForUpdate": 0}], )"
                       : std::string()) +
                  fields + R"(}, {"type": "UniversalAnimator"}, )" + kAnimatorComponent + "]}");
        mover = Get<PlayerMove2>("Hero");
        ASSERT_NE(mover, nullptr);
        EXPECT_TRUE(logs.Contains(c.error));
        EXPECT_EQ(logs.Count(LogType::Error), 1) << "reported once";
        EXPECT_EQ(mover->MoveLevel(), c.level);
        EXPECT_FLOAT_EQ(mover->MoveSpeed(), c.speed);
        // Still walks: a long drag is full speed.
        const float walked = Flat(Drag({0, 200}, 60));
        // 200 pixels exceeds even the rejection of 30, and 60 frames are one second, so the
        // distance equals the speed.
        EXPECT_NEAR(walked, c.speed, 1e-3f);
        Release(kOffUI + Vector2{0, 200});
    }
}

TEST_F(PlayerMove2Test, WithTheRejectionAboveTheFullSpeedDistanceEveryAcceptedDragIsFullSpeed) {
    Load(R"("swipeRejetion": 30)");
    // 25 is past the full-speed distance of 20 but below the rejection of 30, and the rejection
    // wins. The first accepted drag is already beyond 20, so no partial speed is left.
    EXPECT_EQ(Flat(Drag({0, 25}, 30)), 0.0f);
    Release(kOffUI + Vector2{0, 25});
    EXPECT_NEAR(Flat(Drag({0, 40}, 60)), 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 1.0f);
}

TEST_F(PlayerMove2Test, WithoutAControllerItSaysSoAndStillAnimates) {
    test_support::LogCapture logs;
    LoadScene(RegistryObject() + R"(, {"name": "Hero", "components": [
        {"type": "PlayerMove2", "moveDataList": [{"level": 0, "moveSpeed": 6, "goldForUpdate": 0}]},
        {"type": "UniversalAnimator"}, )" + kAnimatorComponent + "]}");
    EXPECT_TRUE(logs.Contains("needs a CharacterController"));
    animator = Get<Animator>("Hero");
    Press(kOffUI);
    MoveTo(kOffUI + Vector2{0, 15});
    // 15 / 20 = 0.75, the same ramp as with a controller; only the movement is missing, so the
    // hero stays at the origin.
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.75f);
    EXPECT_EQ(PositionOf("Hero"), Vector3{});
}
