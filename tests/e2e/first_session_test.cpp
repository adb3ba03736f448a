// What a new player meets in the first half hour, in a real 540x960 window
// over the game as started from its first scene (a fresh record, no tester
// objects): the view keeps to the shop's walls and shows every station in
// play, a zone bought under the player opens its panel at once, the world's
// labels keep clear of each other and of the interface, the guide points
// from the feet at a target by the screen's edge and comes back after a
// stall, the first start says how to move, and the prepare screen leaves
// the shop in view with no button for a shop that sells nothing, and play
// can be paused, with the sound setting at hand; the cash pops rise clear
// of the counters' signs. The
// pictures are left in <build>/shots/first_session_*.png to look at. Skips
// without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "customers/counter_producer.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "flow/panel_fixture.h"
#include "feel/guide.h"
#include "feel/shop_feedback.h"
#include "foundation/sprite_atlas_resolver.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle.h"
#include "platform/audio/audio.h"
#include "player/camera_follow.h"
#include "player/move_hint.h"
#include "sim/shop_grower.h"
#include "support/display_fixture.h"
#include "support/shop_stations.h"
#include "upgrades/level_goal.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_ui.h"

using namespace engine;

namespace {

constexpr float kW = 540.0f, kH = 960.0f;
// The interface's top row (sound, coins, zones) covers about the top 85 pixels.
constexpr float kHudBand = 100.0f, kEdge = 6.0f;

bool Teal(render_test::Rgb c) { return c.g > c.r + 50 && c.b > c.r + 40; }

class FirstSession : public panel_test::PanelTest {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        TesterBuild::SetEnabled(false);  // what a player sees
        std::string error;
        window = draw_test::DrawWindow::Open(world, error);
        ASSERT_TRUE(window) << error;
        ASSERT_EQ(window->width(), kW);
        ASSERT_EQ(window->height(), kH);
        KX::InstallSpriteAtlasResolver();
        std::filesystem::create_directories(std::string(LAUNDRY_BINARY_DIR) + "/shots");
        ASSERT_TRUE(SceneManager::LoadScene("StartGame").isLoaded());
        Step();
        ASSERT_TRUE(StepUntilChangeEnds());
        ASSERT_TRUE(StepUntil([] { return State() == EGameState::GamePrepare; }));
        player = GameManager::Instance()->Player();
        follow = FindObjectOfType<CameraFollow>();
        ASSERT_TRUE(player && follow);
    }
    void Play() {
        Tap("startBtn");
        ASSERT_EQ(State(), EGameState::GamePlaying);
    }
    draw_test::Shot Shoot(const std::string& name, int frames = 3) {
        return window->Capture("shots/first_session_" + name, frames);
    }
    void PlacePlayer(Vector3 at, int settleFrames = 120) {
        player->transform()->setPosition(at);
        Step(settleFrames);
    }
    // Every zone of the level's goal bought in its order, and the helpers hired, as laundry-sim's --grown does.
    void GrowTheShop() {
        ShopGrower grower;
        for (int i = 0; i < 60 * 60 && !grower.Step(); ++i) Step();
        ASSERT_TRUE(grower.Done());
        Step(8 * 60);  // the view eases out to its last distance
    }
    static RenderCamera View() { return Camera::main()->ToRenderCamera(); }
    static Vector3 OnScreen(Vector3 world) { return View().WorldToScreenPoint(world, kW, kH); }

    // The view keeps to the walls' inside (x in [-10, 10], z in [-14, 14]):
    // its bottom edge on the back wall, the street beyond the front wall at
    // most the top sixth, the side walls at or past the screen's sides along
    // its middle row; every station in play lies whole on the screen (but
    // for a player in a back corner, where the narrow bottom rows follow it
    // and the wall on its side comes into view).
    void ExpectFramed(const std::string& where, bool everyStation = true) {
        const Vector3 back = OnScreen({0, 0, -14});
        EXPECT_GT(back.y, -4.0f) << where << ": no floor beyond the back wall at the bottom";
        EXPECT_LT(back.y, 40.0f) << where << ": the back wall at the bottom edge";
        EXPECT_LT(OnScreen({0, 0, 14}).y, kH * 5 / 6) << where << ": the street takes at most the top sixth";
        const Ray middle = Camera::main()->ScreenPointToRay(Vector2{kW / 2, kH / 2});
        const float t = -middle.origin.y / middle.direction.y;
        const float midZ = middle.origin.z + t * middle.direction.z;
        if (everyStation) {
            EXPECT_LE(OnScreen({-10, 0, midZ}).x, 2.0f) << where << ": the left wall at or past the edge";
            EXPECT_GE(OnScreen({10, 0, midZ}).x, kW - 2.0f) << where << ": the right wall at or past the edge";
        }
        const std::string outside = test_support::CornerOutside(GameObject::Find("Player"), View(), kW, kH, kEdge,
                                                                kEdge, kW - kEdge, kH - kHudBand);
        EXPECT_TRUE(outside.empty()) << where << ": the player's " << outside;
        if (everyStation) ExpectStationsWhole(where);
    }
    void ExpectStationsWhole(const std::string& where) {
        for (GameObject* station : test_support::StationsInPlay()) {
            const std::string outside =
                test_support::CornerOutside(station, View(), kW, kH, kEdge, kEdge, kW - kEdge, kH - kHudBand);
            EXPECT_TRUE(outside.empty()) << where << ": " << station->name() << "/" << outside;
        }
    }
    // The player's teal body where the camera puts it.
    void ExpectPlayerDrawn(const draw_test::Shot& shot, const std::string& where) {
        ASSERT_FALSE(shot.rgba.empty());
        const Vector3 chest = OnScreen(player->transform()->position() + Vector3{0, 0.9f, 0});
        int teal = 0;
        for (int dy = -6; dy <= 6; dy += 3)
            for (int dx = -4; dx <= 4; dx += 2)
                teal += Teal(shot.At({std::clamp(chest.x + dx, 0.0f, kW - 1), std::clamp(chest.y + dy, 0.0f, kH - 1)}));
        EXPECT_GE(teal, 10) << where << ": the player is drawn at (" << chest.x << ", " << chest.y << ")";
    }

    std::unique_ptr<draw_test::DrawWindow> window;
    ::Player* player = nullptr;
    CameraFollow* follow = nullptr;
};

struct Box {
    float x0, y0, x1, y1;
    std::string what;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The labels the camera shows in the world, as the screen boxes their text takes.
std::vector<Box> WorldLabels() {
    std::vector<Box> out;
    const RenderCamera view = Camera::main()->ToRenderCamera();
    for (TextMesh* label : FindObjectsOfType<TextMesh>()) {
        if (label->text.empty() || label->color.a < 0.02f) continue;  // nothing drawn
        Vector2 at;
        float px = 0;
        if (!label->ScreenPlacement(view, kW, kH, at, px) || at.x < 0 || at.x > kW || at.y < 0 || at.y > kH) continue;
        const Vector2 size = Gui::MeasureText(label->text, px);
        const float x0 = at.x - size.x * TextAnchorX(label->anchor);
        const float top = at.y + size.y * TextAnchorY(label->anchor);
        // The line's box less the space above capitals and below the baseline.
        out.push_back({x0, top - size.y * 0.85f, x0 + size.x, top - size.y * 0.12f,
                       "'" + label->text + "' of " + label->transform()->parent()->gameObject()->name()});
    }
    return out;
}

// The player's body on the screen.
Box PlayerBox(::Player& player) {
    const Bounds b = player.GetComponent<CharacterController>()->bounds();
    const RenderCamera view = Camera::main()->ToRenderCamera();
    Box out{1e9f, 1e9f, -1e9f, -1e9f, "the player"};
    for (int i = 0; i < 8; ++i) {
        const Vector3 c{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y, (i & 4) ? b.max().z : b.min().z};
        const Vector3 p = view.WorldToScreenPoint(c, kW, kH);
        out.x0 = std::min(out.x0, p.x), out.y0 = std::min(out.y0, p.y);
        out.x1 = std::max(out.x1, p.x), out.y1 = std::max(out.y1, p.y);
    }
    return out;
}

// The interface's pieces shown over play.
std::vector<Box> Hud() {
    std::vector<Box> out;
    for (const char* path : {"UIRoot/PlayingPanel/Root/pauseBtn", "UIRoot/CoinDisplay",
                             "UIRoot/PlayingPanel/Root/ShopProgress"})
        if (GameObject* go = GameObject::Find(path)) {
            const Rect r = go->GetComponent<RectTransform>()->screenRect();
            out.push_back({r.x, r.y, r.x + r.width, r.y + r.height, go->name()});
        }
    return out;
}

}  // namespace

// Near the front wall the view no longer centres on the player (half the
// screen was the street); it keeps to the walls, in every corner.
TEST_F(FirstSession, TheCameraAtTheFrontWallAndInTheCornersKeepsToTheWallsInside) {
    Play();
    struct Spot {
        const char* name;
        Vector3 at;
        bool everyStation;
    } spots[] = {{"front_wall", {0, 0, 12.6f}, true},
                 {"front_left", {-8.8f, 0, 12.6f}, true},
                 {"front_right", {8.8f, 0, 12.6f}, true},
                 {"back_right_corner", {9.2f, 0, -13.2f}, false}};
    for (const Spot& s : spots) {
        PlacePlayer(s.at);
        ExpectFramed(s.name, s.everyStation);
        const draw_test::Shot shot = Shoot(std::string("camera_") + s.name);
        ExpectPlayerDrawn(shot, s.name);
    }
}

TEST_F(FirstSession, TheCameraInTheGrownShopShowsTheMachineRowsAndTheSideStations) {
    Play();
    ASSERT_NO_FATAL_FAILURE(GrowTheShop());
    // Where the player works: the start, the last machines' pads, the second drop-off, the HR desk, the front.
    const Vector3 spots[] = {{0, 0, -6}, {-6.2f, 0, -12.3f}, {6.2f, 0, -12.3f}, {-6.6f, 0, -4}, {0, 0, 1.8f},
                             {-8.8f, 0, 12.6f}};
    for (int i = 0; i < 6; ++i) {
        PlacePlayer(spots[i]);
        const std::string name = "grown_" + std::to_string(i);
        ExpectFramed(name);
        const draw_test::Shot shot = Shoot("camera_" + name);
        ExpectPlayerDrawn(shot, name);
    }
}

// In a back corner of the grown shop the narrow bottom rows follow the
// player to the wall on its side: the view pulls back so that the far
// side's stations stay whole on the screen (the wall beside the player and
// a wider strip of the street come into view).
TEST_F(FirstSession, TheCameraInTheGrownShopsBackCornersKeepsTheFarSideInView) {
    Play();
    ASSERT_NO_FATAL_FAILURE(GrowTheShop());
    for (const Vector3 at : {Vector3{-9.2f, 0, -13.2f}, Vector3{9.2f, 0, -13.2f}}) {
        const std::string name = at.x < 0 ? "grown_back_left_corner" : "grown_back_right_corner";
        PlacePlayer(at, 8 * 60);  // the view eases out there
        ExpectFramed(name, false);
        ExpectStationsWhole(name);
        ExpectPlayerDrawn(Shoot("camera_" + name), name);
    }
}

// The director's zone bought by standing on it: its panel opens while the
// player still stands there (the station's pad notices the player already
// inside); the HR panel opens from the front edge of its pad too.
TEST_F(FirstSession, AZoneBoughtUnderThePlayerOpensItsPanelAtOnce) {
    Play();
    GameObject* zone = nullptr;
    for (UnlockArea* a : FindObjectsOfType<UnlockArea>(true))
        if (a->transform()->parent() && a->transform()->parent()->gameObject()->name() == "UnlockDirectorStation")
            zone = a->transform()->parent()->gameObject();
    ASSERT_NE(zone, nullptr);
    zone->SetActive(true);  // for sale (the machine before it bought)
    auto* unlock = zone->GetComponentInChildren<UnlockArea>();
    ASSERT_NE(unlock, nullptr);
    GameManager::Instance()->GoldManager()->SetNowMoney(unlock->RestGoldForUnlock + 50);
    PlacePlayer(zone->transform()->position(), 1);
    auto* panels = FindObjectOfType<UITarget>();
    ASSERT_NE(panels, nullptr);
    GameObject* submenu = panels->PlayerUpgradeSubmenu();
    ASSERT_TRUE(StepUntil([&] { return GameObject::Find("DirectorStation") != nullptr; }, 20 * 60)) << "bought";
    EXPECT_TRUE(StepUntil([&] { return submenu && submenu->activeInHierarchy(); }, 30))
        << "the director's panel opens without a step off and back";
    const Vector3 feet = player->transform()->position();
    EXPECT_LT(std::abs(feet.z - zone->transform()->position().z), 2.0f) << "still standing on the station";
    Shoot("zone_bought_panel");

    // The HR desk's pad, entered at its front edge (the side facing the camera).
    PlacePlayer({0, 0, -4}, 30);
    GameObject* staff = panels->WorkerUpgradeSubmenu();
    ASSERT_NE(staff, nullptr);
    ASSERT_FALSE(staff->activeInHierarchy());
    auto* pad = GameObject::Find("HRStation/Zone")->GetComponent<Collider>();
    const Bounds b = pad->bounds();
    PlacePlayer({0, 0, b.min().z - 0.3f}, 5);  // the body (0.4 m round) over the edge, the feet just before it
    EXPECT_TRUE(staff->activeInHierarchy()) << "the HR panel from the pad's front edge";
    Shoot("hr_front_edge_panel");
}

// At every stage of the shop as it grows (the player where it starts, on
// the HR desk's pad and behind the desk), no label of the world overlaps another, the
// interface or the player.
TEST_F(FirstSession, NoTwoWorldLabelsOverlapAtAnyStageOfTheGrownShop) {
    Play();
    auto* goal = FindObjectOfType<LevelGoal>();
    ASSERT_NE(goal, nullptr);
    goal->setEnabled(false);  // the grown shop plays on (as laundry-sim's --grown), no win panel over it
    for (int stage = 0; stage <= goal->TotalCount(); ++stage) {
        if (stage > 0) ASSERT_NO_FATAL_FAILURE(test_support::BuyGoalZone(*goal, stage));
        // At the start, on the HR desk's pad and behind the desk (between it and the front wall).
        for (const Vector3 at : {Vector3{0, 0, -6}, Vector3{0, 0, 1.8f}, Vector3{0, 0, 4.5f}, Vector3{-0.9f, 0, 4.5f}}) {
            PlacePlayer(at, stage > 0 && at.z < 0 ? 8 * 60 : 60);
            const std::string name = "stage " + std::to_string(stage) + " at z " + std::to_string(at.z);
            const std::vector<Box> labels = WorldLabels();
            const std::vector<Box> hud = Hud();
            ASSERT_GE(labels.size(), 8u) << name << ": the counters', machines' and signs' labels are seen";
            ASSERT_EQ(hud.size(), 3u) << name;
            for (size_t i = 0; i < labels.size(); ++i) {
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(labels[i].Overlaps(labels[j])) << name << ": " << labels[i].what << " and " << labels[j].what;
                for (const Box& h : hud) EXPECT_FALSE(labels[i].Overlaps(h)) << name << ": " << labels[i].what << " under " << h.what;
                EXPECT_FALSE(labels[i].Overlaps(PlayerBox(*player))) << name << ": " << labels[i].what << " over the player";
            }
            // The HR sign fades only while the player is behind it.
            const bool sign = std::any_of(labels.begin(), labels.end(),
                                          [](const Box& b) { return b.what.starts_with("'HIRE STAFF'"); });
            if (at.z < 4) EXPECT_TRUE(sign) << name << ": the HR desk's sign is drawn";
            if (at.x != 0 && (stage == 0 || stage == goal->TotalCount()))
                Shoot("labels_behind_the_desk_stage_" + std::to_string(stage));
        }
        Shoot("labels_stage_" + std::to_string(stage));
    }
}

// A target by the screen's side is pointed at from the player's feet (an
// arrow over it would be cut, like the station's sign); once the loop is
// learned the guide goes, and a player standing still while clothes wait
// brings it back.
TEST_F(FirstSession, TheGuideAtTheScreensEdgeAndItsReturnAfterAStall) {
    Play();
    Guide* guide = FindObjectOfType<Guide>();
    auto* drop = GameObject::Find("DropOffCounter")->GetComponent<CounterProducer>();
    ASSERT_TRUE(guide && drop);
    ASSERT_TRUE(StepUntil([&] { return drop->NowOutputAreaCount() > 0; }, 60 * 60)) << "a customer left clothes";
    PlacePlayer(drop->GetOutputAreaPosition(), 1);
    ASSERT_TRUE(StepUntil([&] { return player->Collector()->ItemsCountInHand() > 0; }, 120));
    PlacePlayer({4, 0, -4}, 90);
    ASSERT_EQ(guide->Target().step, GuideStep::Machine);
    const Vector3 machine = OnScreen(guide->Target().position);
    ASSERT_LT(machine.x, 85.0f) << "the first machine's input pad lies by the left side";
    const Guide::Arrow arrow = guide->DrawnArrow();
    EXPECT_EQ(arrow.place, Guide::Arrow::Place::AtFeet);
    EXPECT_LT(arrow.direction.x, -0.5f) << "towards the machine on the left";
    EXPECT_GT(arrow.tip.x - 60.0f, 0.0f) << "the whole arrow on the screen";
    Shoot("guide_at_the_edge");

    // A player who has learned the loop: the guide goes.
    guide->Fade().Learn();
    ASSERT_TRUE(StepUntil([&] { return guide->Fade().Alpha() == 0.0f; }, 120)) << "the guide fades once learned";
    Shoot("guide_gone");
    // Standing still with work waiting: back within the stall and its fade.
    PlacePlayer({0, 0, -6}, 1);
    ASSERT_TRUE(StepUntil([&] { return drop->NowOutputAreaCount() > 0; }, 60 * 60));
    const int waited = [&] {
        for (int f = 0; f < 60 * 20; ++f, Step())
            if (guide->Fade().Alpha() >= 1.0f) return f;
        return -1;
    }();
    ASSERT_GE(waited, 0) << "the guide came back";
    EXPECT_GE(waited, static_cast<int>(GuideFade::kStallSeconds * 60) - 60) << "after the stall, not before";
    EXPECT_NE(guide->DrawnArrow().place, Guide::Arrow::Place::None);
    Shoot("guide_back_after_stall");
}

// The first start says how to move, over the floor below the player, until
// the player first walks.
TEST_F(FirstSession, TheFirstStartSaysDragToMoveUntilThePlayerWalks) {
    GameObject* hint = GameObject::Find("MoveHintCanvas")->transform()->Find("MoveHintPill")->gameObject();
    ASSERT_NE(hint, nullptr);
    Step(5);
    EXPECT_FALSE(hint->activeInHierarchy()) << "not over the prepare panel";
    Play();
    Step(5);
    ASSERT_TRUE(hint->activeInHierarchy()) << "shown as play begins";
    const draw_test::Shot shot = Shoot("drag_to_move");
    ASSERT_FALSE(shot.rgba.empty());
    const Rect r = hint->GetComponent<RectTransform>()->screenRect();
    int dark = 0, white = 0;
    for (float y = r.y + 4; y < r.y + r.height - 4; y += 2)
        for (float x = r.x + r.width * 0.2f; x < r.x + r.width * 0.8f; x += 2) {
            const render_test::Rgb c = shot.At({x, y});
            dark += c.r < 80 && c.g < 80 && c.b < 100;
            white += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(dark, 300) << "the dark pill";
    EXPECT_GT(white, 100) << "its white words";
    const Vector3 feet = OnScreen(player->transform()->position());
    EXPECT_LT(r.y + r.height, feet.y - 20.0f) << "below the player, not over it";

    PlacePlayer(player->transform()->position() + Vector3{0, 0, 1}, 3);
    EXPECT_FALSE(hint->activeInHierarchy()) << "gone once the player walks";
    PlacePlayer(player->transform()->position() - Vector3{0, 0, 1}, 3);
    EXPECT_FALSE(hint->activeInHierarchy()) << "and stays gone";
}

// The prepare screen's card leaves the HR desk and the queues in view, and
// shows no shop button while the shop sells nothing.
TEST_F(FirstSession, ThePrepareScreenLeavesTheShopInViewAndOffersNoEmptyShop) {
    Step(60);
    const draw_test::Shot shot = Shoot("prepare");
    ASSERT_FALSE(shot.rgba.empty());
    GameObject* card = GameObject::Find("UIRoot/PreparePanel/Root/TitleCard");
    ASSERT_NE(card, nullptr);
    const Rect r = card->GetComponent<RectTransform>()->screenRect();
    for (const Vector3 at : {Vector3{0, 2.1f, 3.5f}, Vector3{-3.5f, 1.8f, 3.6f}, Vector3{3.5f, 1.8f, 2.6f}}) {
        const Vector3 s = OnScreen(at);
        EXPECT_FALSE(r.Contains({s.x, s.y})) << "(" << at.x << ", " << at.z << ") shows below the card";
    }
    EXPECT_EQ(FindSelectable("shopBtn"), nullptr);
}

// The playing interface's Pause stops the shop (no customer walks, the clock
// stands) under a small panel whose every control acts: the sound toggle
// silences the game, Resume lets the shop run on.
TEST_F(FirstSession, PauseStopsTheShopAndEveryControlOnItsPanelActs) {
    Play();
    // Paused as the first customer comes in through the door.
    ASSERT_TRUE(StepUntil([] { return !GameObject::FindGameObjectsWithTag("Customer").empty(); }, 60 * 60));
    Step(30);
    std::vector<Transform*> walkers;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Customer")) walkers.push_back(go->transform());
    GameObject* hint = GameObject::Find("MoveHintCanvas")->transform()->Find("MoveHintPill")->gameObject();
    ASSERT_TRUE(hint->activeInHierarchy()) << "the player has not walked yet: \"Drag to move\" is up";
    ASSERT_FALSE(Shoot("before_pause").rgba.empty());  // lays the hint out where it is drawn
    const Rect hintBox = hint->GetComponent<RectTransform>()->screenRect();
    Tap("pauseBtn");
    GameObject* panel = GameObject::Find("UIRoot/PlayingPanel/Root/PausePanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    const double clock = World::Current()->time().time;
    const Vector3 feet = player->transform()->position();
    std::vector<Vector3> was;
    for (Transform* t : walkers) was.push_back(t->position());
    // A drag over the panel moves nobody.
    Input::InjectPointer(PointerAction::Down, {kW / 2, 200});
    Step();
    Input::InjectPointer(PointerAction::Move, {kW / 2, 120});
    Step(60);
    Input::InjectPointer(PointerAction::Up, {kW / 2, 120});
    Step();
    EXPECT_EQ(World::Current()->time().time, clock) << "game time stands";
    EXPECT_EQ(player->transform()->position(), feet);
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_EQ(walkers[i]->position(), was[i]) << "customer " << i;
    const draw_test::Shot shot = Shoot("paused");
    ASSERT_FALSE(shot.rgba.empty());
    const Rect card = panel->transform()->Find("Card")->GetComponent<RectTransform>()->screenRect();
    const Rect resume = FindSelectable("resumeBtn")->GetComponent<RectTransform>()->screenRect();
    const render_test::Rgb cream = shot.At({card.x + 20, card.y + card.height / 2});
    EXPECT_GT(cream.r, 230);
    EXPECT_GT(cream.b, 210) << "the pale card";
    const render_test::Rgb green = shot.At({resume.x + 30, resume.y + resume.height / 2});
    EXPECT_GT(green.g, green.r + 60) << "the green Resume button";
    const render_test::Rgb dim = shot.At({20, kH / 2});
    EXPECT_LT(dim.r + dim.g + dim.b, 3 * 150) << "the shop dimmed around the card";
    // Where the hint was: the dimmed floor, no dark pill nor its words seen through the dim.
    int pill = 0, words = 0;
    for (float y = hintBox.y + 4; y < hintBox.y + hintBox.height - 4; y += 2)
        for (float x = hintBox.x + hintBox.width * 0.2f; x < hintBox.x + hintBox.width * 0.8f; x += 2) {
            const render_test::Rgb c = shot.At({x, y});
            pill += c.r < 70 && c.g < 70 && c.b < 90;
            words += c.r > 125 && c.g > 125 && c.b > 125;  // the dimmed floor is about 106
        }
    EXPECT_FALSE(hint->activeInHierarchy()) << "no hint under the pause panel";
    EXPECT_LT(pill, 20) << "the hint's pill under the dim";
    EXPECT_LT(words, 20) << "its words under the dim";

    // The sound toggle there switches every sound off and back on.
    auto* sound = FindSelectable("playSoundToggle");
    ASSERT_NE(sound, nullptr);
    ASSERT_FALSE(Audio::Muted());
    Tap("playSoundToggle");
    EXPECT_TRUE(Audio::Muted());
    EXPECT_FALSE(static_cast<Toggle*>(sound)->isOn());
    Tap("playSoundToggle");
    EXPECT_FALSE(Audio::Muted());
    EXPECT_EQ(World::Current()->time().time, clock) << "still paused";

    Tap("resumeBtn");
    EXPECT_FALSE(panel->activeInHierarchy());
    Step();
    EXPECT_TRUE(hint->activeInHierarchy()) << "back with play: the player still has not walked";
    Step(60);
    EXPECT_GT(World::Current()->time().time, clock + 0.9) << "the shop runs on";
    ASSERT_FALSE(walkers.empty());
    bool walked = false;
    for (size_t i = 0; i < walkers.size(); ++i) walked |= walkers[i]->position() != was[i];
    EXPECT_TRUE(walked) << "the customers walk on";
    Shoot("resumed");
}

// Cash taken where it is paid (the pick-up counters' pads and cash piles,
// the drop-off's pad) rises as "+N" beside the counter's sign and count,
// never over them and never far from the player, in the first shop and the
// grown one.
TEST_F(FirstSession, CashPopsRiseClearOfTheWorldsLabels) {
    Play();
    auto* goal = FindObjectOfType<LevelGoal>();
    auto* feedback = FindObjectOfType<ShopFeedback>();
    ASSERT_TRUE(goal && feedback);
    goal->setEnabled(false);
    GoldManager* gold = GameManager::Instance()->GoldManager();
    for (const bool grown : {false, true}) {
        if (grown) ASSERT_NO_FATAL_FAILURE(GrowTheShop());
        std::vector<Vector3> spots = {{3.5f, 0, -3.35f}, {3.5f, 0, -4.6f}, {-3.5f, 0, -3.35f}};
        if (grown) spots.insert(spots.end(), {{6.6f, 0, -3.35f}, {6.6f, 0, -4.6f}});
        for (const Vector3& at : spots) {
            PlacePlayer(at, 90);  // the pops of the walk there gone
            const std::string where = std::string(grown ? "grown" : "first") + " shop at (" + std::to_string(at.x) +
                                      ", " + std::to_string(at.z) + ")";
            gold->SetNowMoney(gold->NowMoney() + 6);
            // Where the pop starts when nothing is in its way.
            const Vector3 from = OnScreen(player->transform()->position() + Vector3{0, ShopFeedback::kPopHeight, 0});
            int drawn = 0;
            for (int f = 0; f < static_cast<int>(ShopFeedback::kPopSeconds * 60); ++f) {
                if (f == 30 && at.x > 0 && at.z > -4)
                    Shoot(std::string("cash_pop_") + (grown ? "grown" : "first"), 1);
                else
                    window->Frame();  // drawn, as the pops are measured where they are drawn
                const std::vector<Box> labels = WorldLabels();
                for (const feel::ScreenBox& pop : feedback->DrawnPops()) {
                    // As it begins, beside the labels in its way, not a third of the screen off.
                    if (drawn == 0)
                        EXPECT_LT(std::hypot((pop.x0 + pop.x1) / 2 - from.x, (pop.y0 + pop.y1) / 2 - from.y), 100.0f)
                            << where;
                    ++drawn;
                    const Box b{pop.x0, pop.y0, pop.x1, pop.y1, "the pop"};
                    EXPECT_GE(b.x0, 0.0f) << where;
                    EXPECT_LE(b.x1, kW) << where;
                    for (const Box& l : labels) EXPECT_FALSE(b.Overlaps(l)) << where << ", frame " << f << ": over " << l.what;
                }
            }
            EXPECT_GT(drawn, 30) << where << ": a pop is drawn through its rise";
        }
    }
}
