// The following camera: placed behind and above the player looking down,
// the player in the middle of the picture, and easing after it.
#include "player/camera_follow.h"

#include <cmath>
#include <ostream>
#include <string>

#include "platform/input/screen.h"
#include "platform/physics/ray_cast.h"
#include "platform/render/camera.h"
#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

// Stands a player-tagged object at (3, 0, 4) on the ground with a following camera and checks
// where the camera sits, how it eases and when it stays put. LoadScene runs one frame, so a test
// starts with the camera already at its full distance of 20 from the focus, the point one unit
// above the player. The later tests then change the player, the target or the distance, run frames
// with Step and read the camera back.
class CameraFollowTest : public PlayerTest {
public:
    void SetUp() override {
        LoadScene(GroundObject() + R"(, {"name": "Hero", "tag": "Player", "position": [3, 0, 4]},
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 45},
             {"type": "CameraFollow", "distance": 20, "pitch": 52, "focusHeight": 1, "followSharpness": 6}]})");
        follow = Get<CameraFollow>("Main Camera");
        camera = Get<Camera>("Main Camera");
        hero = GameObject::Find("Hero")->transform();
        ASSERT_TRUE(follow && camera && hero);
    }
    Vector3 CameraPosition() const { return camera->transform()->position(); }
    CameraFollow* follow = nullptr;
    Camera* camera = nullptr;
    Transform* hero = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, LooksDownAtThePlayerFromBehindAndAbove) {
    EXPECT_EQ(follow->target.get(), hero) << "the object tagged Player";
    const Vector3 p = CameraPosition();
    // At pitch 52 the height is 1 + 20 * sin(52) = 16.8 and z is 4 - 20 * cos(52) = -8.3, so both
    // limits leave room.
    EXPECT_GT(p.y, 10.0f);
    EXPECT_LT(p.z, hero->position().z - 5.0f) << "behind: the player walks up the screen along +z";
    EXPECT_NEAR(p.x, hero->position().x, 1e-4f);
    const Vector3 forward = camera->transform()->forward();
    // The forward vector has length 1, so -y is the sine of the downward angle.
    const float down = std::asin(-forward.y) * 180.0f / 3.14159265f;
    EXPECT_NEAR(down, 52.0f, 0.01f);
    EXPECT_NEAR((p - (hero->position() + Vector3{0, 1, 0})).magnitude(), 20.0f, 1e-3f);

    // The player's chest is in the middle of the portrait picture.
    const Vector3 s = camera->WorldToScreenPoint(hero->position() + Vector3{0, 1, 0});
    EXPECT_NEAR(s.x, Screen::width() / 2.0f, 1.0f);
    EXPECT_NEAR(s.y, Screen::height() / 2.0f, 1.0f);
    // Screen up is world +z on the ground, as the mover assumes.
    const Vector3 ahead = camera->WorldToScreenPoint(hero->position() + Vector3{0, 0, 2});
    const Vector3 feet = camera->WorldToScreenPoint(hero->position());
    EXPECT_GT(ahead.y, feet.y);
    EXPECT_NEAR(ahead.x, feet.x, 1.0f);
}

TEST_F(CameraFollowTest, EasesAfterTheWalkingPlayerAndCatchesUp) {
    const Vector3 before = CameraPosition();
    hero->setPosition(hero->position() + Vector3{10, 0, 0});
    Step(1, kDt);
    const float first = CameraPosition().x - before.x;
    EXPECT_NEAR(first, 10.0f * (1.0f - std::exp(-6.0f * kDt)), 1e-3f) << "a fraction of the gap per frame";
    // Two more seconds shrink the gap to 10 * exp(-12.1), about 0.00006, well under the tolerance.
    Step(120, kDt);
    EXPECT_NEAR(CameraPosition().x, before.x + 10.0f, 1e-3f);
    EXPECT_NEAR(CameraPosition().y, before.y, 1e-4f) << "the height never changes on flat ground";
}

TEST_F(CameraFollowTest, WithoutAPlayerItStaysWhereItIs) {
    GameObject::Find("Hero")->SetActive(false);
    // With the target cleared and the only Player-tagged object inactive, there is nobody to
    // follow during the five frames.
    follow->target = nullptr;
    camera->transform()->setPosition({1, 2, 3});
    Step(5, kDt);
    EXPECT_EQ(CameraPosition(), (Vector3{1, 2, 3}));
}

// A new distance (the view pulling back) is reached by easing, never by a
// jump, and without drifting off the player or the pitch on the way.
TEST_F(CameraFollowTest, PullsBackSmoothlyToANewDistance) {
    const Vector3 focus = hero->position() + Vector3{0, 1, 0};
    follow->distance = 30.0f;
    float last = (CameraPosition() - focus).magnitude();
    EXPECT_NEAR(last, 20.0f, 1e-3f);
    float biggestStep = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        Step(1, kDt);
        const float now = (CameraPosition() - focus).magnitude();
        EXPECT_GE(now, last - 1e-4f) << "frame " << i << ": only ever further";
        biggestStep = std::max(biggestStep, now - last);
        last = now;
        const Vector3 s = camera->WorldToScreenPoint(focus);
        ASSERT_NEAR(s.x, Screen::width() / 2.0f, 1.0f);
        ASSERT_NEAR(s.y, Screen::height() / 2.0f, 1.0f);
    }
    EXPECT_NEAR(last, 30.0f, 0.01f);
    EXPECT_NEAR(follow->CurrentDistance(), 30.0f, 0.01f);
    // The gap is widest at the start, so the first eased frame is the largest: 10 units times the
    // per-frame fraction bounds them all.
    EXPECT_LT(biggestStep, 10.0f * (1.0f - std::exp(-follow->zoomSharpness * kDt)) + 1e-3f) << "no jump";
    EXPECT_GT(biggestStep, 0.0f);

    // Zero in the easing formula would give 1 - exp(0) = 0 and no movement, so it is a case of its
    // own: 30 becomes 24 in one frame.
    follow->zoomSharpness = 0.0f;
    follow->distance = 24.0f;
    Step(1, kDt);
    EXPECT_FLOAT_EQ(follow->CurrentDistance(), 24.0f) << "no easing: taken at once";
}

namespace {

// Where the ray through screen point (x, y) meets the floor.
Vector3 FloorUnder(const Camera& camera, float x, float y);

}  // namespace

// In a back corner the narrow bottom rows follow the hero to its wall and
// cut the far side off: the picture steps back (at most cornerPullBack of
// the distance) and shows more of the far side, the hero still in it; away
// from the corner it eases back to its distance.
TEST_F(CameraFollowTest, InABackCornerThePictureStepsBackToShowTheFarSide) {
    follow->areaMin = {-10, -14};
    follow->areaMax = {10, 14};
    follow->distance = 35.0f;
    follow->zoomSharpness = 0.0f;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const auto FarSide = [&] { return FloorUnder(*camera, 0, h * follow->areaTopRow).x; };
    hero->setPosition({0, 0, 0});
    follow->cornerPullBack = 0.25f;
    follow->Snap();
    EXPECT_FLOAT_EQ(follow->CurrentDistance(), 35.0f) << "in the middle the walls' framing holds the hero";
    hero->setPosition({9.2f, 0, -13.2f});
    follow->cornerPullBack = 0.0f;
    follow->Snap();
    const float cut = FarSide();
    follow->cornerPullBack = 0.25f;
    follow->Snap();
    EXPECT_GT(follow->CurrentDistance(), 35.0f);
    EXPECT_LE(follow->CurrentDistance(), 35.0f * 1.25f + 1e-3f);
    EXPECT_LT(FarSide(), cut - 1.0f) << "a metre more of the far side at least";
    const Vector3 feet = camera->WorldToScreenPoint(hero->position());
    EXPECT_GT(feet.x, 0.0f);
    EXPECT_LT(feet.x, w);
    EXPECT_GT(feet.y, 0.0f);

    follow->zoomSharpness = 1.5f;
    hero->setPosition({0, 0, 0});
    float last = follow->CurrentDistance();
    for (int i = 0; i < 60 * 8; ++i) {
        Step(1, kDt);
        EXPECT_LE(follow->CurrentDistance(), last + 1e-4f) << "frame " << i << ": only ever nearer";
        last = follow->CurrentDistance();
    }
    EXPECT_NEAR(follow->CurrentDistance(), 35.0f, 0.01f) << "back to its distance, eased";
}

namespace {

// Where the ray through screen point (x, y) meets the floor.
Vector3 FloorUnder(const Camera& camera, float x, float y) {
    const Ray ray = camera.ScreenPointToRay(Vector2{x, y});
    const float t = -ray.origin.y / ray.direction.y;
    return ray.origin + ray.direction * t;
}

struct FramingCase {
    const char* name;
    Vector2 areaMin, areaMax;
    Vector3 hero;
    float distance;
};

void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

class CameraFramingTest : public CameraFollowTest, public ::testing::WithParamInterface<FramingCase> {};

}  // namespace

// Framed by an area (a shop's walls' inside): the bottom edge never shows
// floor nearer than the area's near side, the row at areaTopRow nothing
// beyond its far side unless the view is deeper than the area (then the near
// side stays on the bottom edge), no side beyond the area where the area is
// wide enough (else the area is centred), and the hero always in the picture.
TEST_P(CameraFramingTest, KeepsTheViewToTheAreaAndTheHeroInIt) {
    const FramingCase& c = GetParam();
    follow->areaMin = c.areaMin;
    follow->areaMax = c.areaMax;
    follow->distance = c.distance;
    follow->zoomSharpness = 0.0f;
    hero->setPosition(c.hero);
    follow->Snap();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector3 bottom = FloorUnder(*camera, w / 2, 0);
    const Vector3 top = FloorUnder(*camera, w / 2, h * follow->areaTopRow);
    const bool deeper = top.z - bottom.z > c.areaMax.y - c.areaMin.y;
    EXPECT_GE(bottom.z, c.areaMin.y - 1e-3f) << "nothing nearer than the near side";
    if (deeper)
        EXPECT_NEAR(bottom.z, c.areaMin.y, 1e-3f) << "a deep view keeps the near side on the bottom edge";
    else
        EXPECT_LE(top.z, c.areaMax.y + 1e-3f) << "nothing beyond the far side below the top row";
    const Vector3 left = FloorUnder(*camera, 0, h * follow->areaTopRow);
    const Vector3 right = FloorUnder(*camera, w, h * follow->areaTopRow);
    const Vector3 feet = camera->WorldToScreenPoint(c.hero);
    const bool heroPulls = feet.x < w / 8 || feet.x > w * 7 / 8;  // the hero by a narrow bottom row moves the view
    if (!heroPulls && right.x - left.x <= c.areaMax.x - c.areaMin.x) {
        EXPECT_GE(left.x, c.areaMin.x - 1e-3f);
        EXPECT_LE(right.x, c.areaMax.x + 1e-3f);
    } else if (!heroPulls) {
        EXPECT_NEAR(left.x + right.x, c.areaMin.x + c.areaMax.x, 1e-2f) << "a narrow area is centred";
    }
    EXPECT_GT(feet.x, 0.0f);
    EXPECT_LT(feet.x, w);
    EXPECT_GT(feet.y, 0.0f);
    EXPECT_LT(feet.y, h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFramingTest,
    ::testing::Values(FramingCase{"shop_centre", {-10, -14}, {10, 14}, {0, 0, 0}, 35},
                      FramingCase{"shop_front_wall", {-10, -14}, {10, 14}, {0, 0, 13}, 35},
                      FramingCase{"shop_back_wall", {-10, -14}, {10, 14}, {0, 0, -13}, 35},
                      FramingCase{"shop_back_corner", {-10, -14}, {10, 14}, {9.5f, 0, -13.5f}, 35},
                      FramingCase{"near_camera_long_hall", {-30, -14}, {30, 60}, {-25, 0, 50}, 20},
                      FramingCase{"hall_far_end", {-30, -14}, {30, 60}, {0, 0, 59}, 20},
                      FramingCase{"narrow_corridor", {-2, -50}, {2, 50}, {1.5f, 0, 0}, 20}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });
