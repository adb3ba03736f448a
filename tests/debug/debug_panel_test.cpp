// The debug menu of the real "GameUI": the button that opens and closes it,
// its cheats, its toggles (frame rate, letterbox, joystick) and its level
// list, which makes the chosen level the record's current one.
#include <charconv>
#include <filesystem>

#include "data/game_saver_constant.h"
#include "data/save_file_store.h"
#include "debug/ui_debug_info.h"
#include "debug/ui_debug_level_item.h"
#include "debug/ui_debug_playing.h"
#include "debug_fixture.h"
#include "flow/game_level_manager.h"
#include "flow/scene_change_controller.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "player/input_touch.h"
#include "player/joy_stick.h"
#include "upgrades/unlock_area.h"

using namespace engine;
using namespace debug_test;

namespace {

using Names = std::set<std::string>;

Toggle* FindToggle(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Toggle>() : nullptr;
}

// A missing object or text component gives a marker with the name in it, such as "<no text
// fpsTxt>", so a comparison fails with a readable message and nothing null is dereferenced.
std::string TextOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text : "<no text " + name + ">";
}

// The level buttons of the list, in the order they stand.
std::vector<UIDebugLevelItem*> LevelItems() {
    // The panel must be open when this runs, because Find passes over hidden objects and its
    // result is used at once. Children that are inactive or queued for destruction are left out: a
    // queued object can still hang under its parent until the frame ends, and counting it would
    // upset the size and order the tests check.
    std::vector<UIDebugLevelItem*> out;
    for (Transform* t : GameObject::Find("levelList")->transform()->children())
        if (t->gameObject()->activeSelf() && !t->gameObject()->destroyQueued())
            out.push_back(t->gameObject()->GetComponent<UIDebugLevelItem>());
    return out;
}

}  // namespace

TEST_F(DebugTest, TheButtonShowsInThePrepareStateOnlyAndTappedTwiceLeavesThePanelHidden) {
    LoadGameUi();
    EXPECT_FALSE(Clickable("debugBtn")) << "nothing is shown before the first state";
    Game().ChangeState(EGameState::GamePrepare);
    ASSERT_TRUE(Clickable("debugBtn"));
    EXPECT_FALSE(DebugPanelOpen()) << "the panel starts closed";

    // One button does both jobs, so the win button inside the panel is checked as well: it must
    // become reachable and unreachable together with the panel.
    Tap("debugBtn");
    EXPECT_TRUE(DebugPanelOpen());
    EXPECT_TRUE(Clickable("debugWinBtn"));
    Tap("debugBtn");
    EXPECT_FALSE(DebugPanelOpen());
    EXPECT_FALSE(Clickable("debugWinBtn"));

    // Each round goes back to the prepare state and sees the button there first, so its absence
    // afterwards is due to the state under test and not left over from the round before.
    for (EGameState state : {EGameState::GamePlaying, EGameState::GameWin, EGameState::GameLose, EGameState::Shop}) {
        Game().ChangeState(EGameState::GamePrepare);
        ASSERT_TRUE(Clickable("debugBtn"));
        Game().ChangeState(state);
        EXPECT_FALSE(Clickable("debugBtn")) << EGameStateName(state);
    }
}

TEST_F(DebugTest, CheatButtonsWinLoseAndAddAThousandCoinsToTheRecord) {
    LoadGameUi();
    struct Case {
        const char* button;
        EGameState state;  // afterwards
        int coins;         // added
        Names shown;
    } cases[] = {
        {"debugAddCoinBtn", EGameState::GamePrepare, 1000, {"PreparePanel"}},
        {"debugWinBtn", EGameState::GameWin, 0, {"WinPanel"}},
        {"debugLoseBtn", EGameState::GameLose, 0, {"LosePanel"}},
    };
    // The cases share one loaded UI and one record. Going back to the prepare state undoes the win
    // or lose screen of the previous case, and the coins are compared with a count taken just
    // before the tap, so the 1000 added by the first case does not disturb the later ones, which
    // must add 0.
    for (const Case& c : cases) {
        Game().ChangeState(EGameState::GamePrepare);
        OpenDebugPanel();
        const int32_t before = Coin().count;
        Tap(c.button);
        EXPECT_EQ(State(), c.state) << c.button;
        EXPECT_EQ(Coin().count, before + c.coins) << c.button;
        EXPECT_EQ(Shown(), c.shown) << c.button;
    }
    EXPECT_EQ(TextOf("UIRoot/CoinDisplay/Count"), std::to_string(Coin().count)) << "the coin display follows the record";
}

TEST_F(DebugTest, TheLetterboxIsACentredFourToFiveBandAndASecondChangeRestoresTheFullScreen) {
    ASSERT_EQ(Screen::width(), 1080);
    ASSERT_EQ(Screen::height(), 1920);
    // Two cameras that start differently show that the change is decided for each camera from its
    // own rectangle: one covers the whole screen, the other only the right half.
    Camera* full = GameObject::Create("FullCamera")->AddComponent<Camera>();
    Camera* half = GameObject::Create("HalfCamera")->AddComponent<Camera>();
    half->rect = {0.5f, 0, 0.5f, 1};
    LoadGameUi();
    Game().ChangeState(EGameState::GamePrepare);
    OpenDebugPanel();

    Tap("letterboxTog");
    EXPECT_FLOAT_EQ(full->rect.x, 0);
    // A 4:5 band as wide as the screen is 1080 * 5 / 4 = 1350 pixels high, which is 1350 / 1920 =
    // 0.703125 of the height. The rest is split evenly, (1 - 0.703125) / 2 = 0.1484375 below and
    // above.
    EXPECT_FLOAT_EQ(full->rect.y, 0.1484375f);
    EXPECT_FLOAT_EQ(full->rect.width, 1);
    EXPECT_FLOAT_EQ(full->rect.height, 0.703125f);
    EXPECT_EQ(half->rect, (Rect{0, 0, 1, 1})) << "a camera not on the full screen goes back to it";

    // The two cameras are now out of step: the first tap put the half camera on the full screen,
    // so this one gives it the band while the other camera loses it.
    Tap("letterboxTog");
    EXPECT_EQ(full->rect, (Rect{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(half->rect.height, 0.703125f);

    // The band keeps its 4:5 shape on other screens.
    const UIDebugPlaying* debug = FindObjectOfType<UIDebugPlaying>();
    // The screen size is passed in, so the real screen need not change. At 1200x1600 the band is
    // 1500 pixels high: 1500 / 1600 = 0.9375, with (1 - 0.9375) / 2 = 0.03125 under it.
    const Rect wide = debug->NextViewport({0, 0, 1, 1}, 1200, 1600);
    EXPECT_FLOAT_EQ(wide.height, 0.9375f);
    EXPECT_FLOAT_EQ(wide.y, 0.03125f);
}

TEST_F(DebugTest, TheFrameRateShowsTheAverageOfTheWholeRun) {
    LoadGameUi();
    Game().ChangeState(EGameState::GamePrepare);
    OpenDebugPanel();
    EXPECT_FALSE(GameObject::Find("fpsTxt")) << "hidden until switched on";
    Tap("fpsTog");
    ASSERT_TRUE(GameObject::Find("fpsTxt"));

    // These steps are 240 frames in 4 seconds and then 60 frames in 3 seconds, about 300 / 7 = 43
    // frames a second. A display that looked only at recent frames would read 20, so the two
    // speeds tell the two ways of counting apart.
    Step(240, 1.0f / 60.0f);
    Step(60, 1.0f / 20.0f);  // slow frames now: the run's average stays far above 20
    const double average = static_cast<double>(world.time().frameCount) / world.time().realtimeSinceStartup;
    ASSERT_GT(average, 35.0);
    const std::string shown = TextOf("fpsTxt");
    float value = 0;
    // from_chars reads the number at the very start of the text, skips no leading space and
    // ignores what follows, so the label may carry a suffix but no prefix.
    ASSERT_EQ(std::from_chars(shown.data(), shown.data() + shown.size(), value).ec, std::errc()) << shown;
    EXPECT_NEAR(value, average, 1e-3) << shown;
    // The text must carry nearly all the digits of the float: a value rounded to one decimal would
    // miss both this check and the 1e-3 tolerance above.
    EXPECT_FLOAT_EQ(FindObjectOfType<UIDebugInfo>()->m_fps, value);

    Tap("fpsTog");
    EXPECT_FALSE(GameObject::Find("fpsTxt")) << "the second change hides it";
}

TEST_F(DebugTest, TheLevelListFollowsTheTableAndAChoiceIsSavedBeforeItsLoad) {
    StartGame();
    OpenDebugPanel();
    EXPECT_EQ(TextOf("curLevelName"), "Laundry");
    const std::vector<UIDebugLevelItem*> items = LevelItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->m_levelid, 3010101);
    EXPECT_EQ(items[0]->m_txt->text, "Laundry");
    EXPECT_EQ(items[1]->m_levelid, 3010102);
    EXPECT_EQ(items[1]->m_txt->text, "Factory");
    EXPECT_GT(CentreOf(items[0]->m_btn.get()).y, CentreOf(items[1]->m_btn.get()).y + 100) << "stacked, not piled";

    // The tap is made by hand, one step for the press and one for the release, so the checks below
    // run while the scene change is still in progress.
    const Vector2 at = CentreOf(items[1]->m_btn.get());
    Input::InjectPointer(PointerAction::Down, at);
    Step();
    Input::InjectPointer(PointerAction::Up, at);
    Step();
    ASSERT_TRUE(SceneChangeController::Instance()->IsChanging()) << "the tap started the load";
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010102);
    // The record is written to disk in the middle of the change and read back, so the file too
    // must name the chosen level before that level has finished loading.
    GameSaver::Instance().Save();
    EXPECT_EQ(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier)->levels.currentLevelID, 3010102);

    ASSERT_TRUE(StepUntilChangeEnds());
    ASSERT_TRUE(StepUntil([] { return State() == EGameState::GamePrepare; }));
    EXPECT_TRUE(SceneManager::GetSceneByName("Level_3010102").isLoaded());
    EXPECT_EQ(GameLevelManager::Instance()->GetCurLevelName(), "Factory");
}

// "Afresh" forgets the shop saved for the level and loads it again as new;
// the coins and the other levels' shops stay.
TEST_F(DebugTest, AfreshStartsTheCurrentLevelAsANewShop) {
    StartGame();
    UnlockArea* zone = FindObjectOfType<UnlockArea>();
    ASSERT_NE(zone, nullptr);
    // The reload destroys this zone object, so its parent's name is kept to recognise the same
    // zone in the saved record and in the new scene.
    const std::string zoneName = zone->transform()->parent()->gameObject()->name();
    // With nothing left to pay, Unlock stands for a purchase paid in full, without walking the
    // player through it.
    zone->RestGoldForUnlock = 0;
    zone->Unlock();
    // A mark in the other level's shop and 500 extra coins give the restart something it could
    // wrongly wipe; both are compared after the reload.
    GameSaver::Instance().Record().Shop(3010102).staffHired = 1;
    Coin().Add(500);
    Step();
    // Without this check the test could pass for the wrong reason, since a shop that was never
    // saved would also look forgotten later.
    ASSERT_NE(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier)->FindShop(3010101), nullptr)
        << "the purchase was saved";
    const int coins = Coin().count;

    OpenDebugPanel();
    Tap("debugFreshBtn");
    ASSERT_TRUE(StepUntilChangeEnds());
    ASSERT_TRUE(StepUntil([] { return State() == EGameState::GamePrepare; }));
    Step();
    EXPECT_EQ(GameLevelManager::Instance()->GetCurLevelName(), "Laundry");
    const std::optional<ObjPlayer> saved = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier);
    ASSERT_TRUE(saved);
    const ObjShop* shop = saved->FindShop(3010101);
    // Both outcomes count as forgotten: no entry for the shop, or a new entry that does not hold
    // the bought zone.
    EXPECT_TRUE(!shop || !shop->Zone(zoneName)) << "the level's shop is forgotten";
    ASSERT_NE(saved->FindShop(3010102), nullptr) << "other levels keep theirs";
    EXPECT_EQ(Coin().count, coins);
    // Inactive zones are searched too, so a zone that stayed bought and hidden is found and fails
    // the check below.
    for (UnlockArea* z : FindObjectsOfType<UnlockArea>(true))
        if (z->transform()->parent()->gameObject()->name() == zoneName) {
            EXPECT_TRUE(z->gameObject()->activeInHierarchy()) << "locked again";
            EXPECT_EQ(z->RestGoldForUnlock, z->GoldForUnlock());
        }
}

TEST_F(DebugTest, TheJoystickToggleCancelsAndHidesTheStickThenTurnsItBackOn) {
    StartGame();
    // The search includes inactive objects, and the pointer is kept because the toggle only
    // deactivates the stick; it is read again while the stick is hidden.
    JoyStick* stick = FindObjectOfType<JoyStick>(true);
    ASSERT_NE(stick, nullptr);
    OpenDebugPanel();
    Toggle* toggle = FindToggle("joystickTog");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn()) << "the toggle starts as the stick is";

    // Each change: the toggle, the stick's object and its three callbacks agree.
    for (bool on : {false, true}) {
        // The first tap turns the stick off, the second turns it on. The callback counts must go
        // 1, 0, 1: a 1 while off would be a listener left behind, and a 2 after switching on a
        // listener added twice.
        Tap("joystickTog");
        EXPECT_EQ(toggle->isOn(), on);
        EXPECT_EQ(stick->gameObject()->activeSelf(), on);
        EXPECT_EQ(stick->Initialized(), on);
        for (const TouchEvent* e : {&InputTouch::OnDown, &InputTouch::OnUp, &InputTouch::OnClicking})
            EXPECT_EQ(e->Count(), on ? 1 : 0) << (on ? "back on" : "off");
    }
}

// Every control of the open panel lies on screen, finger-sized, and nothing
// covers another, on the portrait phones the game panels are laid out for.
TEST_F(DebugTest, EveryControlOfThePanelIsOnScreenAndReachable) {
    StartGame();
    OpenDebugPanel();
    std::vector<Selectable*> controls;
    for (const char* name : {"debugBtn", "debugWinBtn", "debugLoseBtn", "debugAddCoinBtn", "fpsTog", "letterboxTog",
                             "joystickTog", "debugFreshBtn"}) {
        controls.push_back(FindSelectable(name));
        ASSERT_NE(controls.back(), nullptr) << name;
    }
    for (UIDebugLevelItem* item : LevelItems()) controls.push_back(item->m_btn.get());
    // The controls are collected once and stay the same objects at every size; their rectangles
    // and the raycast are read anew after each SetSize, with no step between.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{720, 1280}}) {
        Screen::SetSize(w, h);
        const float scale = static_cast<float>(w) / 1080.0f;
        for (Selectable* control : controls) {
            const std::string where = control->name() + " at " + std::to_string(w) + "x" + std::to_string(h);
            const Rect r = control->GetComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h) << where;
            // The smallest height is 110 pixels at a width of 1080 and shrinks with the width: at
            // 720 it is 110 * 720 / 1080 = 73.3. Half a pixel is allowed for rounding.
            EXPECT_GE(r.height, 110 * scale - 0.5f) << where;
            // A ray at the centre must hit this very control, so anything drawn over that point,
            // even another control of the list, is reported.
            EXPECT_EQ(UiRaycaster::Raycast(CentreOf(control)).selectable, control) << where << " is covered";
        }
    }
}
