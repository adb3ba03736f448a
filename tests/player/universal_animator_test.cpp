// The shared animation driver: the walk blend's range, the carrying layer
// with the player's own "Carry", "IsWorking", and finding its controller.
#include "player/universal_animator.h"

#include <limits>

#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

class UniversalAnimatorTest : public PlayerTest {
public:
    // Loads a scene and picks up its driver, then copies whichever Animator the driver settled on.
    // That pointer may be null, so tests that need it assert it themselves. ASSERT_NE here returns
    // from this helper and not from the calling test.
    void Load(const std::string& objects) {
        LoadScene(objects);
        driver = FindObjectOfType<UniversalAnimator>();
        ASSERT_NE(driver, nullptr);
        animator = driver->animator.get();
    }
    // The plain case: driver and Animator sit on the same object, so the driver has to find the
    // controller by itself.
    void LoadCharacter() {
        Load(R"({"name": "Character", "components": [{"type": "UniversalAnimator"}, )" +
             std::string(kAnimatorComponent) + "]}");
        ASSERT_NE(animator, nullptr);
    }
    UniversalAnimator* driver = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

// Both ends of the range are accepted, and a value outside leaves the blend as it was instead of
// being clamped. NaN compares false with everything, so a check written as "below 0 or above 1"
// would let it through; the last row guards that.
TEST_F(UniversalAnimatorTest, TheWalkBlendTakesOnlyValuesFromZeroToOne) {
    LoadCharacter();
    struct Case {
        float value;
        float blend;  // after the call, starting from 0.4
    } cases[] = {{0.0f, 0.0f}, {0.75f, 0.75f}, {1.0f, 1.0f}, {1.5f, 0.4f}, {-0.1f, 0.4f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        // Resetting to 0.4 separates a refused value from the row before. Without it the 1.5 row
        // would still read the 1.0 set by its predecessor.
        animator->SetFloat("Blend", 0.4f);
        driver->SetWalkSpeed(c.value);
        EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), c.blend);
    }
}

// The rows share one driver, so their order matters. The helper rows run while Carry is still
// false, and the last row has a true Carry from the third to switch off. The layer weight follows
// carrying for both kinds of driver.
TEST_F(UniversalAnimatorTest, OnlyThePlayersDriverSetsCarry) {
    LoadCharacter();
    struct Case {
        bool isPlayer;
        bool carrying;
        float weight;
        bool carry;
    } cases[] = {{false, true, 1, false}, {false, false, 0, false}, {true, true, 1, true}, {true, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isPlayer ? "player" : "helper") + (c.carrying ? " carrying" : " empty-handed"));
        driver->SetIsPlayer(c.isPlayer);
        EXPECT_EQ(driver->IsPlayer(), c.isPlayer);
        driver->IsCarrying(c.carrying);
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(UniversalAnimator::kCarryLayer), c.weight);
        EXPECT_EQ(animator->GetBool("Carry"), c.carry);
    }
}

TEST_F(UniversalAnimatorTest, AHelpersDriverNeverTouchesCarryEvenIfItWasSet) {
    LoadCharacter();
    // Set by hand, because a helper's call cannot produce it. LoadCharacter does not call
    // SetIsPlayer, so the driver still acts as a helper's here.
    animator->SetBool("Carry", true);
    driver->IsCarrying(false);
    EXPECT_TRUE(animator->GetBool("Carry")) << "a helper's driver leaves the player's bool alone";
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(UniversalAnimatorTest, IsWorkingSetsItsBool) {
    LoadCharacter();
    driver->IsWorking(true);
    EXPECT_TRUE(animator->GetBool("IsWorking"));
    // Switching off after on shows that false is really written, not just left at its starting
    // value.
    driver->IsWorking(false);
    EXPECT_FALSE(animator->GetBool("IsWorking"));
}

// Each block loads its own scene, and Load replaces both pointers, so nothing from an earlier
// block may be used in a later one.
TEST_F(UniversalAnimatorTest, TheControllerIsFoundBelowOrReportedMissing) {
    {
        SCOPED_TRACE("in a child");
        Load(R"({"name": "Character", "components": [{"type": "UniversalAnimator"}],
                 "children": [{"name": "Model", "components": [)" + std::string(kAnimatorComponent) + "]}]}");
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->gameObject()->name(), "Model");
    }
    {
        SCOPED_TRACE("bound in the scene: kept, though another lies on the object");
        // "#other" refers to the id of the second object. The bound Animator has to win over the
        // one beside the driver, or the name read below would be Character.
        Load(R"({"name": "Character", "components": [{"type": "UniversalAnimator", "animator": "#other"},
                    {"type": "Animator", "controller": "Mine"}]},
                 {"name": "Other", "id": "other", "components": [)" + std::string(kAnimatorComponent) + "]}");
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->gameObject()->name(), "Other");
    }
    {
        SCOPED_TRACE("only in an inactive child: not taken");
        // The capture must exist before Load, since the message is logged while the scene loads.
        // Its block scope keeps one case's message from satisfying the next.
        test_support::LogCapture logs;
        Load(R"({"name": "Character", "components": [{"type": "UniversalAnimator"}],
                 "children": [{"name": "Hidden", "active": false, "components": [)" + std::string(kAnimatorComponent) + "]}]}");
        EXPECT_EQ(animator, nullptr);
        EXPECT_TRUE(logs.Contains("没找到animator，请手动绑定"));
    }
    {
        SCOPED_TRACE("none");
        test_support::LogCapture logs;
        Load(R"({"name": "Character", "components": [{"type": "UniversalAnimator"}]})");
        EXPECT_TRUE(logs.Contains("没找到animator，请手动绑定"));
        EXPECT_EQ(animator, nullptr);
        // No expectation follows these calls: the test passes if none of them dereferences the
        // null animator.
        driver->SetWalkSpeed(0.5f);  // calls without a controller do nothing
        driver->IsCarrying(true);
        driver->IsWorking(true);
    }
}
