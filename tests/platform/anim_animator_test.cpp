// Animator parameters, triggers, layer weights and the missing-controller case.
#include "platform/anim/animator.h"
#include "support/world_fixture.h"

#include <cmath>

using namespace engine;

namespace {

// Gives each test a fresh Animator built from the same four parameters and two layers, so the
// expected defaults in the tests come from MakeAnimator.
class AnimatorTest : public test_support::WorldTest {
protected:
    // Fills the public settings first and calls Awake() last, because the getters are expected to
    // answer from them without a frame having run. With withController false only the controller
    // name is left out; parameters and layers are still declared, so a zero read there comes from
    // the missing controller and not from a missing name.
    Animator* MakeAnimator(bool withController = true) {
        GameObject* go = GameObject::Create("Machine");
        auto* a = go->AddComponent<Animator>();
        if (withController) a->controller = "Washer";
        // Each row is name, type, then a float, an int and a bool slot. The slot that fits the
        // type carries the default, so Count uses the int 7 and leaves the other two at zero.
        a->parameters = {
            {"Blend", AnimatorParameterType::Float, 0.25f, 0, false},
            {"IsWorking", AnimatorParameterType::Bool, 0, 0, true},
            {"Count", AnimatorParameterType::Int, 0, 7, false},
            {"Open", AnimatorParameterType::Trigger, 0, 0, true},  // a trigger's default is never "set"
        };
        // The position in this list is the layer index used by the weight calls: Base Layer is 0
        // and Carry is 1.
        a->layers = {{"Base Layer", 1.0f}, {"Carry", 0.0f}};
        a->Awake();  // pick the edited settings up
        return a;
    }
};

TEST_F(AnimatorTest, ValuesStartAtTheirDefaultsAndKeepWhatIsSet) {
    Animator* a = MakeAnimator();
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.25f);
    EXPECT_TRUE(a->GetBool("IsWorking"));
    EXPECT_EQ(a->GetInteger("Count"), 7);
    // Open was declared with true in its bool slot, so false here shows that the declared value
    // does not fire the trigger at start.
    EXPECT_FALSE(a->GetBool("Open"));
    a->SetFloat("Blend", 1.0f);
    a->SetBool("IsWorking", false);
    a->SetInteger("Count", -3);
    // Frames run between the sets and the reads, so a frame update that restored the defaults
    // would fail the checks below.
    Step(3);
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 1.0f);
    EXPECT_FALSE(a->GetBool("IsWorking"));
    EXPECT_EQ(a->GetInteger("Count"), -3);
}

TEST_F(AnimatorTest, TriggersResetAfterBeingConsumed) {
    Animator* a = MakeAnimator();
    // Infinity stands for a trigger that has not fired yet, which keeps it apart from 0, the value
    // for one taken in the current frame.
    EXPECT_TRUE(std::isinf(a->TimeSinceTrigger("Open")));
    a->SetTrigger("Open");
    EXPECT_TRUE(a->GetBool("Open"));
    Step(1);  // the controller takes it after the frame's updates
    EXPECT_FALSE(a->GetBool("Open"));
    EXPECT_FLOAT_EQ(a->TimeSinceTrigger("Open"), 0.0f);
    Step(2, 0.25f);
    // Time counts from the frame that took the trigger: 0 right after that step, then two steps of
    // 0.25 s make 0.5.
    EXPECT_FLOAT_EQ(a->TimeSinceTrigger("Open"), 0.5f);

    a->SetTrigger("Open");
    // Taking the trigger by hand needs no frame in between; the first call returns true and clears
    // it, so the second finds nothing.
    EXPECT_TRUE(a->ConsumeTrigger("Open"));
    EXPECT_FALSE(a->ConsumeTrigger("Open")) << "once per firing";
    a->SetTrigger("Open");
    a->ResetTrigger("Open");
    EXPECT_FALSE(a->GetBool("Open"));
}

TEST_F(AnimatorTest, LayerWeightsAreClampedAndTheBaseLayerAlwaysCounts) {
    test_support::LogCapture logs;
    Animator* a = MakeAnimator();
    ASSERT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Carry"), 1);
    a->SetLayerWeight(1, 1.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
    // Weights are held to the range 0 to 1: 3 is stored as 1, and -1 below is stored as 0.
    a->SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
    a->SetLayerWeight(1, -1.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.0f);
    // Layer 0 keeps weight 1 whatever is set, unlike layer 1, which accepts 0.
    a->SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);
    // With two layers the valid indices are 0 and 1, so 2 is one past the end. The total of one
    // warning also means that the clamped weights and the base layer write above log none.
    a->SetLayerWeight(2, 1.0f);
    a->SetLayerWeight(2, 1.0f);
    EXPECT_EQ(logs.Count(LogType::Warning), 1) << "one warning per animator and mistake";
}

TEST_F(AnimatorTest, MissingControllerIsDetectableAndEverySetIsIgnored) {
    test_support::LogCapture logs;
    Animator* a = MakeAnimator(false);
    EXPECT_FALSE(a->hasController());
    a->SetFloat("Blend", 1.0f);
    a->SetTrigger("Open");
    a->SetLayerWeight(1, 1.0f);
    // Blend was declared with 0.25, yet it reads 0: without a controller the declared defaults are
    // not served either.
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.0f);
    EXPECT_FALSE(a->GetBool("Open"));
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.0f);
    // Three ignored sets and the reads after them share a single warning.
    EXPECT_EQ(logs.Count(LogType::Warning), 1);
    EXPECT_TRUE(logs.Contains("no controller is bound", LogType::Warning));
}

TEST_F(AnimatorTest, UnknownAndMistypedParametersWarnAndReadAsZero) {
    test_support::LogCapture logs;
    Animator* a = MakeAnimator();
    // Speed was never declared, while IsWorking exists with another type; the two mistakes have
    // their own messages, checked below.
    a->SetFloat("Speed", 2.0f);
    a->SetFloat("IsWorking", 1.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
    // The mistyped set is dropped and not converted, so the Bool keeps its declared true.
    EXPECT_TRUE(a->GetBool("IsWorking"));
    EXPECT_TRUE(logs.Contains("parameter 'Speed' does not exist in controller 'Washer'", LogType::Warning));
    EXPECT_TRUE(logs.Contains("parameter 'IsWorking' is a Bool, not a Float", LogType::Warning));
}

TEST_F(AnimatorTest, SceneFileDeclaresControllerParametersAndLayers) {
    // Door leaves out the default values and the base layer's weight, which are optional. Bad has
    // an unknown parameter type, and the scene must load all the same.
    WriteResource("scenes/Door.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "Animator", "controller": "AutoDoor",
            "parameters": [{"name": "Open", "type": "Bool"}, {"name": "Do", "type": "Trigger"}],
            "layers": [{"name": "Base Layer"}, {"name": "Carry", "weight": 0.5}]}]},
        {"name": "Bad", "components": [{"type": "Animator", "parameters": [{"name": "X", "type": "Vector"}]}]}
    ]})");
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("Door").isLoaded());
    EXPECT_TRUE(logs.Contains("unknown type 'Vector'"));
    auto* a = GameObject::Find("Door")->GetComponent<Animator>();
    ASSERT_TRUE(a->hasController());
    a->SetBool("Open", true);
    EXPECT_TRUE(a->GetBool("Open"));
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    a->SetTrigger("Do");
    Step(1);
    EXPECT_FALSE(a->GetBool("Do"));
}

}  // namespace
