// The real "GameUI" scene: its panels follow the state events, its buttons
// drive the state and the coin item, and its layout suits a portrait phone.
#include "flow/ui_game_resource.h"
#include "panel_fixture.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

using namespace engine;
using namespace panel_test;

namespace {

// Every test starts with PanelTest's fresh player record and no scene, so LoadGameUi must run
// before any panel, button or counter is looked up.
class GameUiTest : public PanelTest {};

using Names = std::set<std::string>;

// A descendant of `t` by name, at any depth.
Transform* FindBelow(Transform* t, const std::string& name) {
    // Depth-first search: a child is tested before its own descendants, and the first match in
    // sibling order wins. The starting transform itself is not tested, and null comes back when
    // nothing matches.
    for (Transform* c : t->children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* found = FindBelow(c, name)) return found;
    }
    return nullptr;
}

std::string CoinText() {
    // Reads the text on screen rather than the record, so tests can compare the two. The scene
    // must be loaded, since the lookup is dereferenced directly.
    return GameObject::Find("UIRoot/CoinDisplay/Count")->GetComponent<Text>()->text;
}

}  // namespace

TEST_F(GameUiTest, LoadsWithoutErrorsAndShowsNoPanelBeforeTheFirstState) {
    // The capture has to exist before the load, or errors logged while the scene comes up would
    // not be counted.
    test_support::LogCapture logs;
    LoadGameUi();
    EXPECT_EQ(logs.Count(LogType::Error), 0) << (logs.lines.empty() ? "" : logs.lines.front().second);
    EXPECT_EQ(Shown(), Names{}) << "panels hide their content when created";
    Names panels;
    // The insert reports false for a repeated name, which catches a panel present twice; comparing
    // the sets alone would miss it.
    for (UIBasePanel* p : FindObjectsOfType<UIBasePanel>()) EXPECT_TRUE(panels.insert(p->name()).second) << p->name();
    // The fixture turns the tester build on, so the testers' panels exist too. Shown() filters
    // them out, but this search does not.
    Names expected = DebugPanelNames();
    for (const PanelButtons& p : GameUiPanels()) expected.insert(p.panel);
    EXPECT_EQ(panels, expected);
}

TEST_F(GameUiTest, EveryNamedButtonSitsInItsPanelAndIsInteractable) {
    LoadGameUi();
    for (const PanelButtons& p : GameUiPanels()) {
        UIBasePanel* panel = Panel(p.panel);
        ASSERT_NE(panel, nullptr) << p.panel;
        ASSERT_TRUE(panel->m_uiRoot) << p.panel;
        for (const std::string& name : p.buttons) {
            // Panel contents are hidden until a state event, so the button is looked up through
            // its panel's root instead of by a global name search.
            Transform* t = FindBelow(panel->m_uiRoot->transform(), name);
            ASSERT_NE(t, nullptr) << name << " under " << p.panel;
            auto* button = t->gameObject()->GetComponent<Button>();
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(button->interactable) << name;
            // With two listeners one tap would act twice: addCoinBtn would give 4000 coins instead
            // of 2000.
            EXPECT_EQ(button->onClick.listenerCount(), 1) << name << " is connected once";
        }
    }
}

TEST_F(GameUiTest, EachStateEventShowsExactlyItsPanel) {
    LoadGameUi();
    struct Case {
        EGameState state;
        Names shown;
        Names clickable;
    } steps[] = {
        {EGameState::GamePrepare, {"PreparePanel"}, {"startBtn"}},
        {EGameState::Shop, {"PreparePanel", "ShopPanel"}, {"closeBtn"}},
        {EGameState::GamePrepare, {"PreparePanel", "ShopPanel"}, {"closeBtn"}},  // only close hides the shop
        {EGameState::GamePlaying, {"PlayingPanel", "ShopPanel"}, {"closeBtn"}},
        {EGameState::GamePrepare, {"PreparePanel", "ShopPanel"}, {"closeBtn"}},
    };
    // The steps depend on their order. The shop opened in the second one stays up through the
    // rest, so closeBtn remains the one reachable button while the panels beneath keep changing.
    for (const Case& s : steps) {
        Game().ChangeState(s.state);
        EXPECT_EQ(Shown(), s.shown) << EGameStateName(s.state);
        EXPECT_EQ(ClickableButtons(), s.clickable) << EGameStateName(s.state);
    }
    // Takes the shop away by hand; otherwise it would stay in the shown set and block the buttons
    // in the cases that follow.
    Panel("ShopPanel")->Hide();

    // Here each state shows one panel. Playing is entered twice in a row to check that repeating a
    // state changes nothing, and resumeBtn is left out because it can't be reached while play
    // isn't paused.
    const Case plain[] = {
        {EGameState::GamePrepare, {"PreparePanel"}, {"startBtn"}},
        {EGameState::GamePlaying, {"PlayingPanel"}, {"winBtn", "loseBtn", "addCoinBtn", "reduceCoinBtn", "pauseBtn"}},
        {EGameState::GameWin, {"WinPanel"}, {"nextBtn"}},
        {EGameState::GameLose, {"LosePanel"}, {"restartBtn"}},
        {EGameState::GamePlaying, {"PlayingPanel"}, {"winBtn", "loseBtn", "addCoinBtn", "reduceCoinBtn", "pauseBtn"}},
        {EGameState::GamePlaying, {"PlayingPanel"}, {"winBtn", "loseBtn", "addCoinBtn", "reduceCoinBtn", "pauseBtn"}},
        {EGameState::GamePrepare, {"PreparePanel"}, {"startBtn"}},
    };
    for (const Case& s : plain) {
        Game().ChangeState(s.state);
        EXPECT_EQ(Shown(), s.shown) << EGameStateName(s.state);
        EXPECT_EQ(ClickableButtons(), s.clickable) << EGameStateName(s.state);
    }
    // The last case left PreparePanel up, so finding it still there shows that the change to None
    // hid nothing.
    Game().ChangeState(EGameState::None);
    EXPECT_EQ(Shown(), Names{"PreparePanel"}) << "None raises no event";
}

TEST_F(GameUiTest, StartButtonTappedThroughThePointerStartsPlay) {
    LoadGameUi();
    Game().ChangeState(EGameState::GamePrepare);
    // Tap steps a frame after the press and another after the release, so the new state can be
    // checked at once. winBtn can be tapped below only because this tap brought up the playing
    // panel.
    Tap("startBtn");
    EXPECT_EQ(State(), EGameState::GamePlaying);
    EXPECT_EQ(Shown(), Names{"PlayingPanel"});
    Tap("winBtn");
    EXPECT_EQ(State(), EGameState::GameWin);
    EXPECT_EQ(Shown(), Names{"WinPanel"});
}

TEST_F(GameUiTest, LoseButtonShowsOnlyTheLosePanel) {
    LoadGameUi();
    Game().ChangeState(EGameState::GamePlaying);
    Tap("loseBtn");
    EXPECT_EQ(State(), EGameState::GameLose);
    EXPECT_EQ(Shown(), Names{"LosePanel"});
}

// The shop sells nothing yet: its button stays off (a control that does
// nothing is a defect), while the state itself still opens and closes the panel.
TEST_F(GameUiTest, NoShopButtonWhileTheShopSellsNothingTheShopStateStillOpensAndCloses) {
    LoadGameUi();
    Game().ChangeState(EGameState::GamePrepare);
    // A lookup by name passes over inactive objects, so null means the button is hidden, not that
    // the scene lacks it.
    EXPECT_EQ(FindSelectable("shopBtn"), nullptr) << "the shop button is not shown";
    EXPECT_FALSE(Clickable("shopBtn"));
    Game().ChangeState(EGameState::Shop);
    EXPECT_EQ(Shown(), (Names{"PreparePanel", "ShopPanel"}));
    // PreparePanel is still shown here, so startBtn fails because the raycast at its centre meets
    // something else first.
    EXPECT_FALSE(Clickable("startBtn")) << "the open shop covers the prepare panel's buttons";

    Tap("closeBtn");
    EXPECT_EQ(State(), EGameState::GamePrepare);
    EXPECT_EQ(Shown(), Names{"PreparePanel"});
    EXPECT_TRUE(Clickable("startBtn"));
}

TEST_F(GameUiTest, CoinDisplayShowsTheIconAndFollowsTheCoinButtons) {
    LoadGameUi();
    auto* icon = GameObject::Find("UIRoot/CoinDisplay/Icon")->GetComponent<Image>();
    EXPECT_EQ(icon->atlas, "items");
    EXPECT_EQ(icon->sprite, "coin");
    // No item event has been raised yet, so this number can only come from the counter reading the
    // bag itself.
    EXPECT_EQ(CoinText(), std::to_string(Coin().count)) << "the count of the bag when it started";

    Game().ChangeState(EGameState::GamePlaying);
    // Coin() refers to the live item, so the starting count is copied before the taps change it.
    const int32_t before = Coin().count;
    Tap("addCoinBtn");
    EXPECT_EQ(Coin().count, before + 2000);
    EXPECT_EQ(CoinText(), std::to_string(before + 2000));

    // Count down to below 500: each tap takes 500 while there are 500.
    for (int i = 0; i < 4; ++i) Tap("reduceCoinBtn");
    // Four taps of 500 undo the 2000 added: from 0 the count goes 2000, 1500, 1000, 500, 0.
    EXPECT_EQ(Coin().count, before);
    EXPECT_EQ(CoinText(), std::to_string(before));
    // With 500 or more at the start, a fifth tap would rightly take coins, so the refusal is
    // tested only below that.
    if (before < 500) {
        Tap("reduceCoinBtn");
        EXPECT_EQ(Coin().count, before) << "fewer than 500 coins: nothing is taken";
        EXPECT_EQ(CoinText(), std::to_string(before));
    }
}

TEST_F(GameUiTest, ReduceBelowFiveHundredChangesNothing) {
    LoadGameUi();
    // Adding the difference lands on 499 from any start: 0 gets 499 added, 600 gets -101.
    Coin().Add(499 - Coin().count);
    ASSERT_EQ(CoinText(), "499");
    Game().ChangeState(EGameState::GamePlaying);
    Tap("reduceCoinBtn");
    EXPECT_EQ(Coin().count, 499);
    EXPECT_EQ(CoinText(), "499");
    // Moves from 499 to 500, the smallest count from which a tap may take coins.
    Coin().Add(1);
    Tap("reduceCoinBtn");
    EXPECT_EQ(Coin().count, 0) << "exactly 500 is enough";
    EXPECT_EQ(CoinText(), "0");
}

TEST_F(GameUiTest, ItemEventsOfAnyItemSetTheShownCount) {
    LoadGameUi();
    // The first number is the new total and the second the change. The bag isn't touched, so the
    // counter must take its text from the event.
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Logic_AddItem, 1234, 34));
    EXPECT_EQ(CoinText(), "1234");
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Logic_ReduceItem, 7, 1227));
    EXPECT_EQ(CoinText(), "7");
    // Events name no item: a diamond change shows too.
    GameSaver::Instance().Record().bag.GetItem(2010102)->Add(3);
    EXPECT_EQ(CoinText(), std::to_string(GameSaver::Instance().Record().bag.GetItem(2010102)->count));
}

// Portrait phones: every button fully on screen with a finger-sized target,
// titles and labels readable, and the middle of the screen left to play
// while the playing panel is up.
TEST_F(GameUiTest, LayoutFitsPortraitPhonesAndLeavesTheMiddleFreeDuringPlay) {
    LoadGameUi();
    struct ScreenCase {
        int width, height;
    } screens[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {720, 1280}};
    for (const ScreenCase& s : screens) {
        Screen::SetSize(s.width, s.height);
        // Turns sizes for a 1080-wide canvas into pixels. At 540 wide the scale is 0.5, so a
        // button needs at least 55 px of height and 100 px of width.
        const float scale = static_cast<float>(s.width) / 1080.0f;
        // Shop comes last because it stays open once shown and would cover the buttons of any
        // state after it.
        for (EGameState state : {EGameState::GamePrepare, EGameState::GamePlaying, EGameState::GameWin,
                                 EGameState::GameLose, EGameState::Shop}) {
            Game().ChangeState(state);
            for (const std::string& name : ClickableButtons()) {
                Rect r = FindButton(name)->GetComponent<RectTransform>()->screenRect();
                EXPECT_GE(r.x, 0) << name << " at " << s.width << "x" << s.height;
                EXPECT_GE(r.y, 0) << name;
                EXPECT_LE(r.x + r.width, s.width) << name;
                EXPECT_LE(r.y + r.height, s.height) << name;
                EXPECT_GE(r.height, 110 * scale) << name << " is a finger-sized target";
                EXPECT_GE(r.width, 200 * scale) << name;
            }
        }
        // Labels of at least 38 canvas units: 19 px on the smallest phone.
        for (Text* t : FindObjectsOfType<Text>(true)) EXPECT_GE(t->fontSize, 38) << t->gameObject()->name();

        Panel("ShopPanel")->Hide();  // only its close button hides the shop
        Game().ChangeState(EGameState::GamePlaying);
        int over = 0;
        // Probes an 11 by 11 grid, edges included across the width. Screen y grows upwards, so on
        // a 960-high screen the rows run from 19.2 to 748.8.
        for (int gx = 0; gx <= 10; ++gx)
            for (int gy = 0; gy <= 10; ++gy) {
                // The screen's middle: below the top 22% (counter, coin buttons), above the bottom edge.
                Vector2 p{s.width * gx / 10.0f, s.height * (0.02f + 0.76f * gy / 10.0f)};
                // A hit on any UI object counts, not just on buttons, since it would take the
                // touch away from the game.
                if (UiHit hit = UiRaycaster::Raycast(p)) {
                    ++over;
                    ADD_FAILURE() << hit.object->name() << " at " << p.x << ", " << p.y;
                }
            }
        EXPECT_EQ(over, 0) << "the playing panel keeps clear of the play area at " << s.width << "x"
                           << s.height;
        Game().ChangeState(EGameState::GamePrepare);
    }
}

TEST_F(GameUiTest, CoinCounterSitsAtTheTopAboveEveryPanel) {
    LoadGameUi();
    GameObject* display = GameObject::Find("UIRoot/CoinDisplay");
    ASSERT_NE(display, nullptr);
    Transform* root = display->transform()->parent();
    // Later siblings are drawn over earlier ones, so the last place keeps the counter visible
    // whichever panel is up.
    EXPECT_EQ(display->transform()->GetSiblingIndex(), root->childCount() - 1)
        << "drawn after (over) the panels";
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        Screen::SetSize(w, h);
        Rect r = display->GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.x + r.width / 2, w / 2.0f, 0.5f) << w;
        // The rect's y is its lower edge, measured from the bottom of the screen: at 960 high it
        // must be 864 or more.
        EXPECT_GE(r.y, h * 0.9f) << "in the top tenth at " << w << "x" << h;
        EXPECT_LE(r.y + r.height, static_cast<float>(h));
        // The narrow screen decides: at 540 wide the font needs 56 canvas units to reach 28 px, at
        // 1080 only 28.
        EXPECT_GE(GameObject::Find("UIRoot/CoinDisplay/Count")->GetComponent<Text>()->fontSize * w / 1080, 28)
            << "the count reads at a glance";
    }
}
