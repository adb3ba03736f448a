// The headless host: fixed steps, virtual screen, scripted input driving UI,
// quitting.
#include "support/world_fixture.h"
#include "platform/host/headless_host.h"
#include "ui_test_widgets.h"

using namespace engine;
using namespace ui_test;

namespace {

// Counts its updates and quit notices, and asks the application to quit from inside a chosen
// update.
class QuitProbe : public Component {
    ENGINE_COMPONENT(QuitProbe)
    int quits = 0;
    int updates = 0;
    // The default of -1 never matches, since updates is raised before the comparison and so starts
    // at 1.
    int quitAfter = -1;
    void Update() override {
        if (++updates == quitAfter) Application::Quit();
    }
    void OnApplicationQuit() override { ++quits; }
};
ENGINE_REGISTER_COMPONENT(QuitProbe);

}  // namespace

TEST(HeadlessHostTest, FixedStepsAndTheVirtualScreen) {
    HeadlessHostSettings settings;
    settings.stepsPerSecond = 30;
    settings.screenWidth = 540;
    settings.screenHeight = 960;
    HeadlessHost host(settings);
    EXPECT_TRUE(host.world().headless());
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    // One second at 30 steps a second is 30 frames. The time is compared with a tolerance because
    // 1/30 has no exact binary form.
    host.RunFor(1.0);
    EXPECT_EQ(host.frameCount(), 30);
    EXPECT_NEAR(host.time(), 1.0, 1e-5);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 30.0f, 1e-7f);
}

TEST(HeadlessHostTest, BadStepRateFallsBackTo60) {
    test_support::LogCapture log;
    HeadlessHostSettings settings;
    // Zero steps a second would give no usable step length, so the host logs the mistake and runs
    // at 60.
    settings.stepsPerSecond = 0;
    HeadlessHost host(settings);
    EXPECT_FLOAT_EQ(host.fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("stepsPerSecond must be at least 1"));
}

TEST(HeadlessHostTest, ScriptedTapClicksAButtonOnAHalfSizeScreen) {
    HeadlessHostSettings settings;
    settings.screenWidth = 540;
    settings.screenHeight = 960;
    HeadlessHost host(settings);
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    // The offset is from the canvas centre: 960 - 660 puts the button's middle at y 300, the
    // height the script taps.
    Button* button = MakeButton("Next", canvas, {0, -660});  // canvas units: y 250..350 from the bottom
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Script in 1080x1920 pixels; the host's screen is half that.
    ASSERT_TRUE(host.PlayScript(InputScript::Parse(
        "{\"t\": 0.5, \"type\": \"down\", \"x\": 540, \"y\": 300}\n{\"t\": 0.6, \"type\": \"up\", \"x\": 540, \"y\": 300}\n")));
    // The last event is at 0.6 s, well inside the 2 s limit, so the script ends before time runs
    // out.
    EXPECT_TRUE(host.RunScript(2.0));
    EXPECT_EQ(clicks, 1);
    // The same point as in the script after halving: 540 x 0.5 = 270 and 300 x 0.5 = 150. A direct
    // tap is not scaled again.
    host.Tap({270, 150});  // the autopilot's way, in real pixels
    EXPECT_EQ(clicks, 2);
}

TEST(HeadlessHostTest, QuitStopsTheRunAndFinishDeliversItOnce) {
    HeadlessHost host;
    auto* probe = GameObject::Create("Probe")->AddComponent<QuitProbe>();
    probe->quitAfter = 10;
    // Five seconds would be 300 frames at the default 60 steps; the quit request in update 10 ends
    // the run there.
    host.RunFor(5.0);
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(probe->updates, 10);
    // After a quit request Step refuses to run a frame, so the update count stays at 10.
    EXPECT_FALSE(host.Step());
    EXPECT_EQ(probe->updates, 10);
    host.Finish();
    // The second call must not deliver the quit notice again.
    host.Finish();
    EXPECT_EQ(probe->quits, 1);
    // The quitting flag is set through a static call, not through this host, so it is cleared for
    // the tests that follow.
    Application::SetQuitting(false);
}

TEST(HeadlessHostTest, RunUntilStopsWhenDoneOrOutOfTime) {
    HeadlessHost host;
    EXPECT_TRUE(host.RunUntil([&] { return host.frameCount() >= 12; }, 10.0));
    EXPECT_EQ(host.frameCount(), 12);
    EXPECT_FALSE(host.RunUntil([] { return false; }, 0.5));
    // The limit counts from the call and not from the host's start: 0.5 s is 30 more frames, and
    // 12 + 30 = 42.
    EXPECT_EQ(host.frameCount(), 42);
}
