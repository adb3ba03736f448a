// The scene-configured tween component: scene fields, play on enable,
// restart, rewind, pause on disable.
#include "platform/tween/tween_animation.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Runs the tween component from JSON and from code, and compares the transform after an exact
// number of frames. A frame lasts 1/64 s, which a float holds exactly, so a duration of 0.125 s is
// exactly 8 frames and linear progress comes out in clean eighths. The component makes its tween
// when it is enabled, from the settings it has then. Tests therefore mostly configure it on an
// inactive object and activate that afterwards, or kill and restart the tween to apply later
// changes.
constexpr float kDt = 1.0f / 64.0f;

class TweenAnimationTest : public test_support::WorldTest {
protected:
    void Frames(int n) { Step(n, kDt); }
};

TEST_F(TweenAnimationTest, SceneFieldsByNameAndPlayOnEnable) {
    // The object already stands at x = 1, the end value's x, so only y moves, from 0 to 2.
    WriteResource("scenes/Zone.json", R"({"objects": [
        {"name": "Arrow", "position": [1, 0, 0], "components": [{"type": "TweenAnimation",
            "animationType": "LocalMove", "endValue": [1, 2, 0], "duration": 0.125, "ease": "Linear",
            "loops": 2, "loopType": "Yoyo"}]}
    ]})");
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("Zone").isLoaded());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    GameObject* arrow = GameObject::Find("Arrow");
    auto* anim = arrow->GetComponent<TweenAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->ease, Ease::Linear);
    EXPECT_EQ(anim->loopType, LoopType::Yoyo);
    // Half of the first 8-frame loop, so y is halfway to 2.
    Frames(4);
    EXPECT_FLOAT_EQ(arrow->transform()->localPosition().y, 1.0f);
    // Frame 16 in all, the end of the second loop; Yoyo plays that one backwards, so y is 0 again.
    Frames(12);  // the rest of the way up, and back down
    EXPECT_FLOAT_EQ(arrow->transform()->localPosition().y, 0.0f);
    EXPECT_TRUE(anim->tween().IsActive()) << "kept after completing, for restarts";
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(TweenAnimationTest, UnknownNamesAreErrorsAndKeepTheDefaults) {
    WriteResource("scenes/Bad.json", R"({"objects": [
        {"name": "Arrow", "components": [{"type": "TweenAnimation", "animationType": "Wiggle", "ease": "Quadratic"}]}
    ]})");
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("Bad").isLoaded());
    EXPECT_TRUE(logs.Contains("unknown animationType 'Wiggle'"));
    EXPECT_TRUE(logs.Contains("Unknown easing 'Quadratic'"));
    auto* anim = GameObject::Find("Arrow")->GetComponent<TweenAnimation>();
    // An unknown name is reported without stopping the load, and these are the values the fields
    // had before it.
    EXPECT_EQ(anim->animationType, TweenAnimation::Kind::LocalMove);
    EXPECT_EQ(anim->ease, Ease::OutQuad);
}

TEST_F(TweenAnimationTest, RestartRewindAndPlayFromCode) {
    GameObject* zone = GameObject::CreateInactive("Zone");
    auto* anim = zone->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::Scale;
    anim->endValue = {2, 2, 2};
    anim->duration = 8 * kDt;
    anim->ease = Ease::Linear;
    // Must be set before the activation, which would otherwise start the tween.
    anim->autoPlay = false;
    zone->SetActive(true);
    Frames(2);
    EXPECT_EQ(zone->transform()->localScale(), Vector3(1, 1, 1)) << "no autoPlay: waits for Play";

    anim->Play();
    // Four of 8 frames from scale 1 to 2 give 1.5.
    Frames(4);
    EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 1.5f);
    anim->Rewind();  // back to the start, held there
    EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 1.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 1.0f);
    anim->Play();  // from the start after a rewind
    Frames(8);
    EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 2.0f);
    // Jumps to the start like Rewind but keeps running: two frames later the scale is 1 + 2/8 =
    // 1.25.
    anim->Restart();
    EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 1.25f);
}

TEST_F(TweenAnimationTest, DisablingPausesAndEnablingResumesOrRestarts) {
    GameObject* go = GameObject::CreateInactive("Blink");
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::LocalMove;
    // Eight units in 8 frames make one unit per frame, so x reads as the number of frames played.
    anim->endValue = {8, 0, 0};
    anim->duration = 8 * kDt;
    anim->ease = Ease::Linear;
    go->SetActive(true);
    Frames(2);
    go->SetActive(false);
    // These frames pass while the object is disabled and must not count: x stays 2, and one frame
    // after enabling it is 3.
    Frames(3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
    go->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 3.0f);
    // Read at the next enable, so the off and on below put x back to 0 without a frame passing.
    anim->restartOnEnable = true;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
}

TEST_F(TweenAnimationTest, DestroyingTheObjectEndsItsTween) {
    GameObject* go = GameObject::Create("Spinner");
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::RotateBy;
    anim->endValue = {0, 360, 0};
    // Loops without end, so the tween cannot finish by itself and its end must come from the
    // destruction.
    anim->loops = -1;
    Frames(1);  // made on enable, before these settings: restart to apply them
    // Drops the tween made with the old settings, so that Restart builds a new one from the
    // current fields.
    anim->Kill();
    anim->Restart();
    // A separate handle, because the component goes away with its object and cannot be asked
    // afterwards.
    Tween t = anim->tween();
    EXPECT_TRUE(t.IsPlaying());
    Destroy(go);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenAnimationTest, CopiesKeepTheSettingsButNotTheRunningTween) {
    GameObject* tpl = GameObject::CreateInactive("Template");
    auto* anim = tpl->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::PunchScale;
    anim->endValue = {0.5f, 0.5f, 0.5f};
    anim->ease = Ease::InOutSine;
    anim->vibrato = 3;
    GameObject* copy = Instantiate(tpl, Vector3{}, Quaternion::identity());
    // Enabling the copy makes a tween of its own; the template was never active and so has none.
    copy->SetActive(true);
    auto* c = copy->GetComponent<TweenAnimation>();
    EXPECT_EQ(c->animationType, TweenAnimation::Kind::PunchScale);
    EXPECT_EQ(c->ease, Ease::InOutSine);
    EXPECT_EQ(c->vibrato, 3);
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_FALSE(anim->tween().IsActive());
}

}  // namespace
