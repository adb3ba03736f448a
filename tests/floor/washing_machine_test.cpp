// The washing machine's production loop: loading, washing, pausing on a
// full output, carried-over time, flying inputs, level catch-up, looks.
#include <cmath>
#include <limits>

#include "floor_fixture.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

using namespace engine;
using namespace floor_test;

namespace {

// Fixture for scenes with washing machines. Tests deliver dirty bundles, step frames and read the
// counters; StepChecked also runs the bookkeeping check after each frame, so a miscount shows up
// on the frame that causes it.
class WashingMachineTest : public FloorTest {
protected:
    // Builds the registries and one machine named M, then runs a frame so the machine has started
    // before a test reads it. Each row is one level: wash interval in seconds, input places,
    // output places, so {1, 4, 2} washes for one second with four places in and two out.
    WashingMachine* LoadOne(const std::vector<Row>& rows, const std::string& templateComponents = "") {
        Load(RegistryObjects() + "," +
             (templateComponents.empty() ? MachineObject("M", Rows(rows)) : MachineObject("M", Rows(rows), 0, true, templateComponents)));
        Step(1, kDt);
        return Machine("M");
    }
    // Steps one frame at a time, checking the bookkeeping after each.
    void StepChecked(int frames, float dt = kDt) {
        // A failed ASSERT leaves only this helper: the calling test is marked failed but goes on
        // with its next line.
        for (int i = 0; i < frames; ++i) {
            Step(1, dt);
            auto problems = Problems();
            ASSERT_TRUE(problems.empty()) << problems.front();
        }
    }
    // Returns the first object of that name whether active or not, which the unlock test needs to
    // reach machines loaded inactive. A name that is not found gives null, and the callers do not
    // check for it.
    static GameObject* FindInactive(const std::string& name) {
        for (GameObject* go : World::Current()->objects())
            if (go && go->name() == name) return go;
        return nullptr;
    }
};

}  // namespace

TEST_F(WashingMachineTest, WashesOneBundleThroughTheStates) {
    // The interval is 1 second and a kDt frame adds 0.25, so a wash takes four timed frames after
    // the landing frame and the loading frame.
    WashingMachine* m = LoadOne({{1, 3, 3}});
    Slider* bar = m->progressBar.get();
    Animator* anim = m->washingMachineAnimator.get();
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "hidden while idle";
    EXPECT_EQ(m->ProducerType(), EProducerType::Washing);
    EXPECT_EQ(m->InputItemType(), ECollectableItemType::DirtyCloth);
    EXPECT_EQ(m->OutputItemType(), ECollectableItemType::CleanCloth);
    EXPECT_EQ(m->inputArea->RootProducer(), m);
    EXPECT_EQ(m->outputArea->CollectableItemType(), ECollectableItemType::CleanCloth);
    EXPECT_EQ(m->inputAreaText->text, "0/3");

    test_support::LogCapture logs;
    GameObject* dirty = DeliverDirty(m);
    // The Ref turns false once the object is destroyed, which the raw pointer cannot show. It is
    // read after the drum has used the bundle up.
    Ref<GameObject> dirtyRef = dirty;
    StepChecked(1);  // lands
    EXPECT_EQ(m->ExpressionInputCount(), 1);
    EXPECT_FALSE(m->HasStartedJump());
    StepChecked(1);  // loading: taken from the stack and sent into the drum
    EXPECT_TRUE(m->HasStartedJump());
    EXPECT_TRUE(m->HasJumpOnTable());
    EXPECT_FALSE(m->IsWorking());
    EXPECT_EQ(m->ConsumeGo(), dirty);
    EXPECT_EQ(m->NowInputAreaCount(), 0);
    EXPECT_EQ(m->inputAreaText->text, "0/3");
    // The loading frame adds no time; the timer starts on the frame after it.
    EXPECT_EQ(m->PassTime(), 0.0f);
    StepChecked(1);  // door closes, the timer runs
    EXPECT_TRUE(m->IsWorking());
    EXPECT_EQ(logs.Count(LogType::Log), 1);
    EXPECT_TRUE(logs.Contains("<color=green>-Debug- 开始洗衣服</color>", LogType::Log));
    EXPECT_LT(anim->TimeSinceTrigger("Close"), 1.0f);
    // Infinity means the trigger has not been set: the door has closed but not yet opened.
    EXPECT_EQ(anim->TimeSinceTrigger("Open"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(m->PassTime(), 0.25f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    EXPECT_FALSE(dirtyRef) << "the dirty bundle is used up in the drum";
    StepChecked(2);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_EQ(m->ExpressionOutputCount(), 0);
    // The fourth quarter brings the timer from 0.75 to 1.0, and the wash ends on that frame.
    StepChecked(1);  // done
    EXPECT_FALSE(m->IsWorking());
    EXPECT_FALSE(m->HasStartedJump());
    EXPECT_FALSE(m->HasJumpOnTable());
    EXPECT_EQ(m->PassTime(), 0.0f);
    EXPECT_EQ(m->ExpressionInputCount(), 0);
    // The output place counts as taken the moment the wash ends, before the clean bundle has
    // landed. NowOutputAreaCount follows only when it has arrived, as checked two frames later.
    EXPECT_EQ(m->ExpressionOutputCount(), 1);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_LT(anim->TimeSinceTrigger("Open"), 1.0f);

    // The after-wash effect: one copy under the holder of loose objects, gone after its burst.
    Transform* holder = GameManager::Instance()->TemplateObjectManager()->transform();
    // Stops here on a wrong count, because the next line reads child 0.
    ASSERT_EQ(holder->childCount(), 1);
    Ref<GameObject> fx = holder->GetChild(0)->gameObject();
    EXPECT_TRUE(fx->activeSelf());
    StepChecked(2);
    EXPECT_EQ(m->NowOutputAreaCount(), 1);
    EXPECT_EQ(m->outputAreaText->text, "1/3");
    EXPECT_EQ(m->OutputAreaItemList()[0]->transform()->parent(), m->outputArea->transform());
    StepChecked(6);
    EXPECT_FALSE(fx) << "a spent effect copy is destroyed";
}

TEST_F(WashingMachineTest, AWaitingCleanBundleKeepsTheNextDirtyOneOutOfTheDrum) {
    // With a single output place, the first clean bundle fills the output.
    WashingMachine* m = LoadOne({{1, 4, 1}});
    DeliverDirty(m);
    DeliverDirty(m);
    // The limit of 40 frames, ten seconds, keeps a stuck machine from hanging the test; the
    // expectations below then fail instead.
    for (int i = 0; i < 40 && m->ExpressionOutputCount() == 0; ++i) StepChecked(1);
    // Three seconds is three full wash intervals, ample time for the second bundle to be loaded if
    // the full output did not hold it back.
    StepChecked(12);
    EXPECT_EQ(m->NowOutputAreaCount(), 1);
    EXPECT_FALSE(m->HasStartedJump()) << "not loaded while the output is full";
    EXPECT_EQ(m->NowInputAreaCount(), 1);
    EXPECT_EQ(m->PassTime(), 0.0f);
    // Taking the bundle releases its reserved place, so one frame is enough for the waiting one to
    // be loaded.
    ASSERT_NE(TakeTop(m), nullptr);
    StepChecked(1);
    EXPECT_TRUE(m->HasStartedJump());
    EXPECT_EQ(m->NowInputAreaCount(), 0);
}

TEST_F(WashingMachineTest, AnOutputThatFillsMidWashPausesItAndKeepsTheProgress) {
    // Level 1 has a smaller output: upgrading mid-wash fills it.
    WashingMachine* m = LoadOne({{1, 4, 2}, {1, 4, 1}});
    DeliverDirty(m);
    DeliverDirty(m);
    for (int i = 0; i < 40 && m->ExpressionOutputCount() == 0; ++i) StepChecked(1);
    StepChecked(3);  // the second bundle is loaded, then two frames of washing
    ASSERT_TRUE(m->IsWorking());
    // Exact comparison works because multiples of 0.25 have no rounding error in a float.
    ASSERT_EQ(m->PassTime(), 0.5f);
    // Level 1 has one output place and the first clean bundle already holds it, so the output
    // becomes full with half of the second wash still to go.
    m->UpgradeProducer();
    // Ten frames are 2.5 seconds, far more than the 0.5 left, so a timer that kept running would
    // have finished the wash.
    StepChecked(10);
    EXPECT_EQ(m->PassTime(), 0.5f) << "paused";
    EXPECT_TRUE(m->IsWorking());
    EXPECT_FLOAT_EQ(m->progressBar->value(), 0.5f);
    EXPECT_EQ(m->ExpressionOutputCount(), 1);

    ASSERT_NE(TakeTop(m), nullptr);
    StepChecked(1);
    EXPECT_EQ(m->PassTime(), 0.75f) << "resumes where it stopped";
    StepChecked(1);
    // The count fell to 0 when the first bundle was taken; this 1 is the second bundle, finished
    // as the timer went from 0.75 to 1.0.
    EXPECT_EQ(m->ExpressionOutputCount(), 1);
    EXPECT_EQ(m->ExpressionInputCount(), 0);
    EXPECT_EQ(m->PassTime(), 0.0f);
}

TEST_F(WashingMachineTest, TheExcessOfAWashCarriesOverToTheNext) {
    WashingMachine* m = LoadOne({{1, 4, 4}});
    DeliverDirty(m);
    DeliverDirty(m);
    // A step that does not divide the interval evenly: four steps make 1.2, which leaves 0.2 over.
    const float dt = 0.3f;
    StepChecked(2, dt);  // land, load
    int frames = 0;
    while (m->ExpressionOutputCount() < 1 && frames < 20) StepChecked(1, dt), ++frames;
    EXPECT_EQ(frames, 4);  // 0.3, 0.6, 0.9, 1.2
    EXPECT_NEAR(m->PassTime(), 0.2f, 1e-5f);
    StepChecked(1, dt);  // loads the second; the timer waits
    EXPECT_NEAR(m->PassTime(), 0.2f, 1e-5f);
    frames = 0;
    while (m->ExpressionOutputCount() < 2 && frames < 20) StepChecked(1, dt), ++frames;
    EXPECT_EQ(frames, 3) << "0.2 carried over: 0.5, 0.8, 1.1";
    // 0.2 carried in plus three steps of 0.3 is 1.1, less the interval of 1. The comparison has a
    // tolerance because 0.3 is not exact in binary.
    EXPECT_NEAR(m->PassTime(), 0.1f, 1e-5f);
}

TEST_F(WashingMachineTest, ABundleStillFlyingInIsCountedAsLandedWhenTaken) {
    WashingMachine* m = LoadOne({{1, 4, 4}});
    GameObject* first = DeliverDirty(m, 0.25f);
    // The first bundle's flight lasts one frame, the second's twenty, so the second is still in
    // the air on top of the stack when the machine loads.
    GameObject* second = DeliverDirty(m, 5.0f);
    StepChecked(1);
    EXPECT_EQ(m->ExpressionInputCount(), 1) << "only the first has landed";
    StepChecked(1);
    EXPECT_EQ(m->ConsumeGo(), second) << "the top of the stack goes first";
    // The landed count still includes the bundle in the drum, while NowInputAreaCount has already
    // dropped it: 2 against 1.
    EXPECT_EQ(m->ExpressionInputCount(), 2) << "its flight was finished, and it counted";
    EXPECT_EQ(m->NowInputAreaCount(), 1);
    EXPECT_EQ(m->InputAreaItemList().back().get(), first);
    for (int i = 0; i < 40 && m->ExpressionOutputCount() < 2; ++i) StepChecked(1);
    EXPECT_EQ(m->ExpressionOutputCount(), 2);
    // Two landings less two washes. Had the flight that was cut short not been counted, the sum
    // would not come out at zero.
    EXPECT_EQ(m->ExpressionInputCount(), 0);
}

TEST_F(WashingMachineTest, AMachineUnlockedLaterCatchesUpWithTheFirstOnesLevel) {
    const std::string rows = Rows({{3, 2, 2}, {2, 3, 3}, {1, 4, 4}, {0.5f, 5, 5}});
    // All three start inactive, so the test decides the order in which they are unlocked and which
    // one comes first.
    Load(RegistryObjects() + "," + MachineObject("A", rows, 0, false) + "," + MachineObject("B", rows, 10, false) + "," +
         MachineObject("C", rows, 20, false));
    Step(1, kDt);
    FindInactive("A")->SetActive(true);
    Step(1, kDt);
    WashingMachine* a = Machine("A");
    EXPECT_EQ(a->NowLevel(), 0) << "the first machine of a scene never catches up";
    // Two upgrades take A to level 2, whose row is {1, 4, 4}; B must show those values after its
    // first frame.
    a->UpgradeProducer();
    a->UpgradeProducer();

    FindInactive("B")->SetActive(true);
    Step(1, kDt);
    WashingMachine* b = Machine("B");
    EXPECT_EQ(b->NowLevel(), 2);
    EXPECT_EQ(b->ProduceInterval(), 1.0f);
    EXPECT_EQ(b->MaxInputAreaCount(), 4);
    EXPECT_EQ(b->MaxOutputAreaCount(), 4);

    // A destroyed reference machine is no level to catch up with.
    Destroy(a->gameObject());
    // Destroy only queues the object, so a frame runs to remove A before C wakes up.
    Step(1, kDt);
    FindInactive("C")->SetActive(true);
    Step(1, kDt);
    // B is alive at level 2, yet C starts at 0: the level to match comes from the first machine,
    // not from the highest one.
    EXPECT_EQ(Machine("C")->NowLevel(), 0);
    // The destroyed machine keeps its entry, so code that walks this list must test each reference
    // before using it.
    EXPECT_EQ(GameManager::Instance()->ProducerManager()->WashingMachinesList().size(), 3u);
}

TEST_F(WashingMachineTest, TheAlternativeClothAppearance) {
    // Builds its own GameManager with the alternative look switched on, in place of the standard
    // registry objects.
    Load(R"({"name": "GameManager", "components": [{"type": "GameManager", "checkBox": {"useDifferentCloth": true,
                "newDirtyMaterial": {"color": "#ff0000"}, "newCleanMaterial": {"color": "#00ff00", "texture": "textures/clean.png"},
                "newDirtySprite": {"atlas": "items", "sprite": "coin"}}}, {"type": "ProducerManager"}]},
            {"name": "Loose", "components": [{"type": "TemplateObjectManager"}]},)" +
         MachineObject("M", Rows({{1, 2, 2}})));
    Step(1, kDt);
    WashingMachine* m = Machine("M");
    // Child 1 of the template carries the cloth mesh. The clean look is put on the template
    // itself, and the bundle washed below is checked for the same colour.
    auto* cloth = m->finalPart->transform()->GetChild(1)->GetComponent<MeshRenderer>();
    EXPECT_EQ(cloth->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(cloth->texture, "textures/clean.png");
    EXPECT_EQ(m->WashObj_DEBUG->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(m->WashSprite_DEBUG->atlas, "items");
    EXPECT_EQ(m->WashSprite_DEBUG->sprite, "coin");

    DeliverDirty(m);
    for (int i = 0; i < 40 && m->NowOutputAreaCount() < 1; ++i) Step(1, kDt);
    ASSERT_EQ(m->OutputAreaItemList().size(), 1u);
    EXPECT_EQ(m->OutputAreaItemList()[0]->transform()->GetChild(1)->GetComponent<MeshRenderer>()->color,
              (Color{0, 1, 0, 1}));
}

// Each wash reserves an output place that only taking the bundle releases: a
// template without a CollectableItem used to jam the machine for good after
// its capacity of washes. It is now refused at start and washes nothing.
TEST_F(WashingMachineTest, ACleanTemplateWithoutAnItemComponentIsRefusedAtStart) {
    // Capture has to begin before loading, since the refusal is logged while the machine starts.
    test_support::LogCapture logs;
    WashingMachine* m = LoadOne({{1, 4, 2}}, R"({"type": "MeshRenderer"})");
    EXPECT_TRUE(logs.Contains("': the clean-bundle template (finalPart) is missing or has no CollectableItem; it washes nothing"));
    EXPECT_FALSE(m->CanWash());
    // Four bundles fill the input exactly, so one taken by mistake would show in the count.
    for (int i = 0; i < 4; ++i) DeliverDirty(m);
    Step(40, kDt);
    EXPECT_EQ(m->ExpressionOutputCount(), 0) << "no place reserved";
    EXPECT_EQ(m->NowInputAreaCount(), 4) << "the dirty bundles wait in the input";
    EXPECT_TRUE(m->OutputAreaItemList().empty());
}

// A bundle that lands without a CollectableItem (its template changed after the
// check) is destroyed and its place released: the machine goes on washing.
TEST_F(WashingMachineTest, ABundleLandingWithoutAnItemComponentReleasesItsPlace) {
    WashingMachine* m = LoadOne({{1, 4, 2}});
    // The template passed the check when the machine started; removing the component now means
    // later bundles lack it. The removal is immediate, so it is in force before the first wash.
    DestroyImmediate(m->finalPart->GetComponent<CollectableItem>());
    test_support::LogCapture logs;
    // Three bundles against two output places: if a failed landing kept its place, the third wash
    // could not finish.
    for (int i = 0; i < 3; ++i) DeliverDirty(m);
    Step(60, kDt);
    int reported = 0;
    for (const auto& [type, text] : logs.lines) reported += text.find("零件缺少CollectableItem组件") != std::string::npos;
    EXPECT_EQ(reported, 3) << "three washes, none jams";
    EXPECT_EQ(m->ExpressionOutputCount(), 0);
    EXPECT_EQ(m->NowOutputAreaCount(), 0);
    EXPECT_TRUE(m->OutputAreaItemList().empty());
    EXPECT_EQ(m->ExpressionInputCount(), 0);
}

// Taking the top bundle while the next one flies in: it lands on the real top,
// so the stack keeps no gap and the bundle after it does not overlap.
TEST_F(WashingMachineTest, ABundleLandsOnTheRealTopWhenOneIsTakenDuringItsFlight) {
    WashingMachine* m = LoadOne({{1, 4, 4}});
    for (int i = 0; i < 4; ++i) DeliverDirty(m);
    // Steps until the condition holds or 80 frames have passed, then tests it once more, so a
    // timeout returns false and fails the ASSERT around the call.
    auto stepUntil = [this](const std::function<bool()>& done) {
        for (int i = 0; i < 80 && !done(); ++i) Step(1, kDt);
        return done();
    };
    // Three places reserved but two bundles landed: the third is in flight at this moment.
    ASSERT_TRUE(stepUntil([&] { return m->ExpressionOutputCount() == 3 && m->NowOutputAreaCount() == 2; }));
    GameObject* taken = TakeTop(m);
    ASSERT_NE(taken, nullptr);
    Destroy(taken);
    // One bundle is left on the stack, and the third and fourth land on it, which makes three.
    ASSERT_TRUE(stepUntil([&] { return m->NowOutputAreaCount() == 3; })) << "two more land";
    // Heights are measured from the output area, so the stack reads 0, 0.5, 1.0 with bundles half
    // a unit apart.
    const float base = m->outputArea->transform()->position().y;
    std::vector<float> heights;
    for (const auto& go : m->OutputAreaItemList()) heights.push_back(go->transform()->position().y - base);
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], 0.0f, 1e-4);
    // This is the bundle that was in flight. It set off above two others, which would have put it
    // at 1.0, but lands at 0.5 because only one was left.
    EXPECT_NEAR(heights[1], 0.5f, 1e-4) << "no gap where the taken bundle was";
    EXPECT_NEAR(heights[2], 1.0f, 1e-4) << "no overlap with the one before";
}
