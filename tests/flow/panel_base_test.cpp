// UIBasePanel and the panels' wiring, on panels built in code: hiding at
// creation, Show/Hide with their hooks, a missing root or button, and
// registrations that end with the panel's object.
#include "flow/ui_game_playing.h"
#include "flow/ui_game_prepare.h"
#include "flow/ui_game_shop.h"
#include "panel_fixture.h"

using namespace engine;
using namespace panel_test;

namespace {

// Builds panels in code on inactive objects, fills their public fields and then activates them, so
// that creation already sees the wiring. Activation hides the content, while handlers and button
// clicks are connected by the next Step, so tests that expect a reaction step first.
// RecordingPanel logs its two hooks in call order, and the tests compare that log with IsShow. The
// later tests wire up the real prepare, shop and playing panels as far as each case needs and read
// the effect from the controller, the log or the bag.
class RecordingPanel final : public UIBasePanel {
    ENGINE_COMPONENT(RecordingPanel)
public:
    std::vector<std::string> calls;
    bool registerOnStart = true;

protected:
    void OnShowed(IEvent* e) override {
        // A direct Show() passes no event and leaves the bare word; one caused by Game_Win, whose
        // key is 3, leaves "showed 3". The log thus tells who caused each call.
        calls.push_back(e ? "showed " + std::to_string(e->GetKey()) : "showed");
    }
    void OnHided(IEvent* e) override {
        calls.push_back(e ? "hided " + std::to_string(e->GetKey()) : "hided");
    }
    void RegisterEvents() override {
        if (!registerOnStart) return;
        Listen(EEventType::Game_Win, kShow);
        Listen(EEventType::Game_Lose, kHide);
    }
};

class PanelBaseTest : public PanelTest {
protected:
    // A panel object with a content child, built inactive so the root can be set before Awake.
    RecordingPanel* MakePanel(bool withRoot = true) {
        GameObject* go = GameObject::CreateInactive("Panel");
        auto* panel = go->AddComponent<RecordingPanel>();
        if (withRoot) {
            GameObject* content = GameObject::Create("Content");
            content->transform()->SetParent(go->transform(), false);
            panel->m_uiRoot = content;
        }
        // Activation runs Awake, which hides the content. Registration waits for the first Step,
        // so callers receive a panel that exists but does not listen yet.
        go->SetActive(true);
        return panel;
    }
    static bool Trigger(EEventType key) { return EventManager::Instance()->TriggerEvent(GameEvent(key)); }
};

}  // namespace

TEST_F(PanelBaseTest, CreatedPanelHidesItsRootAndShowHideToggleIt) {
    RecordingPanel* panel = MakePanel();
    EXPECT_FALSE(panel->m_uiRoot->activeSelf());
    EXPECT_FALSE(panel->IsShow());
    EXPECT_TRUE(panel->calls.empty()) << "hiding at creation runs no hook";

    EXPECT_TRUE(panel->Show());
    EXPECT_TRUE(panel->IsShow());
    EXPECT_TRUE(panel->Show()) << "showing twice is harmless";
    EXPECT_TRUE(panel->Hide());
    EXPECT_FALSE(panel->IsShow());
    // The second Show runs its hook again although the panel is already up, so a hook has to
    // tolerate repeated calls.
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"showed", "showed", "hided"}));
}

TEST_F(PanelBaseTest, RegisteredHandlersRunWhenStartedAndPassTheEvent) {
    RecordingPanel* panel = MakePanel();
    // This early event is not kept for later: the call log at the end holds a single "showed 3",
    // from the second Game_Win.
    Trigger(EEventType::Game_Win);
    EXPECT_FALSE(panel->IsShow()) << "handlers are registered when the panel starts";
    Step();
    EXPECT_TRUE(Trigger(EEventType::Game_Win));
    EXPECT_TRUE(panel->IsShow());
    EXPECT_TRUE(Trigger(EEventType::Game_Lose));
    EXPECT_FALSE(panel->IsShow());
    EXPECT_FALSE(Trigger(EEventType::Game_Playing)) << "nothing registered for Game_Playing";
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"showed 3", "hided 4"}));
}

TEST_F(PanelBaseTest, MissingRootStillRunsTheHooksAndCountsAsHidden) {
    test_support::LogCapture logs;
    RecordingPanel* panel = MakePanel(false);
    Step();
    EXPECT_TRUE(panel->Show());
    // Show returned true just above, yet with no root there is nothing visible, so its result must
    // not be read as visibility.
    EXPECT_FALSE(panel->IsShow());
    EXPECT_TRUE(Trigger(EEventType::Game_Lose));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"showed", "hided 4"}));
    EXPECT_EQ(logs.Count(LogType::Error), 0) << "a warning only, and warnings are off";
}

TEST_F(PanelBaseTest, DestroyedPanelIsNoLongerCalledAndItsRegistrationsGo) {
    RecordingPanel* panel = MakePanel();
    Step();
    // Proves there is a registration to lose; without it the zero at the end would also pass for a
    // panel that never registered.
    ASSERT_EQ(EventManager::Instance()->ListenerCount(static_cast<int>(EEventType::Game_Win)), 1u);
    // The Ref turns false once its object is destroyed, so it can be tested after the panel is
    // gone, where a plain pointer would dangle.
    Ref<GameObject> content = panel->m_uiRoot.get();
    Destroy(panel->gameObject());
    Step();
    // Raised before the final count because a dead panel's registration can still be counted until
    // then. The result is true even though the panel is gone.
    EXPECT_TRUE(Trigger(EEventType::Game_Win));
    EXPECT_FALSE(content) << "the content went with the panel";
    EXPECT_EQ(EventManager::Instance()->ListenerCount(static_cast<int>(EEventType::Game_Win)), 0u);
}

TEST_F(PanelBaseTest, UnsetButtonIsAnErrorNamingItAndTheOthersStillWork) {
    GameObject::Create("_AppObject")->AddComponent<GameController>();
    GameObject* go = GameObject::CreateInactive("PreparePanel");
    auto* prepare = go->AddComponent<UIGamePrepare>();
    GameObject* startGo = GameObject::Create("startBtn");
    startGo->transform()->SetParent(go->transform(), false);
    prepare->m_startBtn = startGo->AddComponent<Button>();
    go->SetActive(true);
    test_support::LogCapture logs;
    // Buttons are connected in this Step, so the capture has to be open before it. m_shopBtn is
    // null here, and the click below shows that this does not stop m_startBtn from being
    // connected.
    Step();
    EXPECT_TRUE(logs.Contains("UIGamePrepare on 'PreparePanel': m_shopBtn is not set")) << logs.lines.size();
    prepare->m_startBtn->onClick.Invoke();
    EXPECT_EQ(State(), EGameState::GamePlaying);
}

TEST_F(PanelBaseTest, ShopCloseReturnsToPrepareThenHidesItselfWithoutAnEvent) {
    GameObject::Create("_AppObject")->AddComponent<GameController>();
    GameObject* go = GameObject::CreateInactive("ShopPanel");
    auto* shop = go->AddComponent<UIGameShop>();
    GameObject* content = GameObject::Create("Root");
    content->transform()->SetParent(go->transform(), false);
    shop->m_uiRoot = content;
    GameObject* closeGo = GameObject::Create("closeBtn");
    closeGo->transform()->SetParent(content->transform(), false);
    shop->m_closeBtn = closeGo->AddComponent<Button>();
    go->SetActive(true);
    Step();

    bool shownAtPrepare = false;
    EventManager::Instance()->AddListener(EEventType::Game_Prepare, [&](IEvent&) {
        // Runs inside the ChangeState made by the close button, so it samples the shop's
        // visibility between the state change and the hiding.
        shownAtPrepare = shop->IsShow();
        return true;
    });
    Game().ChangeState(EGameState::Shop);
    EXPECT_TRUE(shop->IsShow());
    shop->m_closeBtn->onClick.Invoke();
    EXPECT_EQ(State(), EGameState::GamePrepare);
    EXPECT_TRUE(shownAtPrepare) << "the state changes first, then the shop hides";
    EXPECT_FALSE(shop->IsShow());
}

TEST_F(PanelBaseTest, CoinButtonsWithoutACoinItemAreRefusedWithAnError) {
    GameObject* go = GameObject::CreateInactive("PlayingPanel");
    auto* playing = go->AddComponent<UIGamePlaying>();
    GameObject* addGo = GameObject::Create("addCoinBtn");
    addGo->transform()->SetParent(go->transform(), false);
    playing->m_addCoinBtn = addGo->AddComponent<Button>();
    go->SetActive(true);
    Step();
    // Taken out after the panel has started, so that only the click meets the missing item. The
    // fixture resets the record afterwards, so other tests keep their coins.
    GameSaver::Instance().Record().bag.RemoveItem(2010101);
    test_support::LogCapture logs;
    playing->m_addCoinBtn->onClick.Invoke();
    EXPECT_TRUE(logs.Contains("UIGamePlaying: the bag has no coin item id=2010101"));
    // The refused click must not create the item as a side effect.
    EXPECT_EQ(GameSaver::Instance().Record().bag.GetItem(2010101), nullptr);
}
