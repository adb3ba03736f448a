// UIGameResource: the item's icon and count when it starts, the count from
// the item events, bad events and items, and the count-up animation.
#include "flow/ui_game_resource.h"
#include "panel_fixture.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace engine;
using namespace panel_test;

namespace {

// Drives an item display, made of an image and a text on child objects, from creation to
// destruction. The first Step fills both from the item's data and its bag count; from then on the
// text follows the first value carried by an add or reduce event, whatever the bag holds. Raw
// events are therefore enough to drive it and leave the record untouched. The IncreaseAnim tests
// need no display: they hand a bare text to the static method and step the tween through time.
class GameResourceTest : public PanelTest {
protected:
    UIGameResource* MakeDisplay(int itemID) {
        GameObject* go = GameObject::CreateInactive("Display");
        auto* display = go->AddComponent<UIGameResource>();
        GameObject* iconGo = GameObject::Create("Icon");
        iconGo->transform()->SetParent(go->transform(), false);
        GameObject* countGo = GameObject::Create("Count");
        countGo->transform()->SetParent(go->transform(), false);
        display->m_icon = iconGo->AddComponent<Image>();
        display->m_count = countGo->AddComponent<Text>();
        display->m_itemID = itemID;
        // The fields are filled before activation, and the icon and count appear only after the
        // caller's next Step.
        go->SetActive(true);
        return display;
    }
    static void Trigger(EEventType key, std::any p1, std::any p2) {
        EventManager::Instance()->TriggerEvent(GameEvent(key, std::move(p1), std::move(p2)));
    }
};

}  // namespace

TEST_F(GameResourceTest, StartShowsIconAndCurrentCount) {
    // Set before the display starts, since writing the field directly bypasses the item events
    // that would update a running display.
    GameSaver::Instance().Record().bag.GetItem(2010102)->count = 42;
    UIGameResource* display = MakeDisplay(2010102);
    Step();
    EXPECT_EQ(display->m_icon->atlas, "items");
    EXPECT_EQ(display->m_icon->sprite, "diamond");
    EXPECT_EQ(display->m_count->text, "42");
}

TEST_F(GameResourceTest, EventsSetTheNewCountInDecimal) {
    UIGameResource* display = MakeDisplay(2010101);
    Step();
    struct Case {
        EEventType key;
        int count;
        const char* shown;
    } cases[] = {{EEventType::Logic_AddItem, 2000, "2000"},
                 {EEventType::Logic_ReduceItem, 1500, "1500"},
                 {EEventType::Logic_ReduceItem, 0, "0"},
                 {EEventType::Logic_AddItem, 2147483647, "2147483647"},
                 {EEventType::Logic_AddItem, -5, "-5"}};
    for (const Case& c : cases) {
        // The second value stays 1 in each case, so a display that added it to the old count, or
        // showed it, would fail.
        Trigger(c.key, c.count, 1);
        EXPECT_EQ(display->m_count->text, c.shown);
    }
}

TEST_F(GameResourceTest, EventWithoutAnIntCountKeepsTheTextWithAnError) {
    UIGameResource* display = MakeDisplay(2010101);
    Step();
    // Gives the text a known value first, so that "10" afterwards proves that both bad events left
    // it alone.
    Trigger(EEventType::Logic_AddItem, 10, 10);
    test_support::LogCapture logs;
    // The first event carries a string where an int is expected, the second carries nothing. Even
    // "11", which could be parsed as a number, is refused, and each event logs one error.
    Trigger(EEventType::Logic_AddItem, std::string("11"), 1);
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Logic_ReduceItem));
    EXPECT_EQ(display->m_count->text, "10");
    EXPECT_EQ(logs.Count(LogType::Error), 2);
    EXPECT_TRUE(logs.Contains("UIGameResource on 'Display': event 6 carries no count"));
}

TEST_F(GameResourceTest, UnknownItemShowsZeroWithAnError) {
    // Opened before the display is built, so that errors from both creation and start are caught.
    test_support::LogCapture logs;
    UIGameResource* display = MakeDisplay(999);
    Step();
    EXPECT_EQ(display->m_count->text, "0");
    EXPECT_TRUE(logs.Contains("UIGameResource on 'Display': the bag has no item id=999"));
    EXPECT_TRUE(logs.Contains("no ITEMS row for id=999"));
}

TEST_F(GameResourceTest, DestroyedDisplayNoLongerListens) {
    UIGameResource* display = MakeDisplay(2010101);
    Step();
    Destroy(display->gameObject());
    Step();
    test_support::LogCapture logs;
    Trigger(EEventType::Logic_AddItem, 5, 5);
    // Read after the trigger, because a dead display's registration can still be counted until its
    // event is raised again.
    EXPECT_EQ(EventManager::Instance()->ListenerCount(static_cast<int>(EEventType::Logic_AddItem)), 0u);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST_F(GameResourceTest, IncreaseAnimCountsUpOverTwoSecondsWithThePlusSign) {
    Text* text = GameObject::Create("Gain")->AddComponent<Text>();
    Tween t = UIGameResource::IncreaseAnim(text, 100, 300);
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so the value is 100 + 0.75 * 200 = 250. One
    // frame moves it by about 1.7 here, which the tolerance of 2 below allows for.
    Step(60, 1.0f / 60.0f);  // halfway: the default easing (OutQuad) is at 0.75
    const int halfway = std::stoi(text->text.substr(1));
    EXPECT_EQ(text->text[0], '+');
    EXPECT_NEAR(halfway, 250, 2);
    std::vector<int> seen;
    // One second is left, or 60 frames of 1/60 s; the two extra steps let the tween finish and
    // become inactive.
    for (int i = 0; i < 62; ++i) {
        Step();
        seen.push_back(std::stoi(text->text.substr(1)));
    }
    EXPECT_EQ(text->text, "+300");
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "it only counts up";
    EXPECT_FALSE(t.IsActive());
}

TEST_F(GameResourceTest, IncreaseAnimRoundsDownAndLandsExactlyOnLargeTargets) {
    Text* text = GameObject::Create("Gain")->AddComponent<Text>();
    UIGameResource::IncreaseAnim(text, 0, 3);
    Step(30, 1.0f / 60.0f);  // a quarter: OutQuad 0.4375 -> 1.31
    EXPECT_EQ(text->text, "+1");
    Step(120);
    EXPECT_EQ(text->text, "+3");

    // The first tween has run its full two seconds by now, so the two never write to the same
    // text. Floats just below 2^31 are 128 apart and 2147483647 would round up to 2147483648,
    // which no int holds, so the last step has to write the exact target.
    UIGameResource::IncreaseAnim(text, 2147483000, 2147483647);
    Step(130);
    EXPECT_EQ(text->text, "+2147483647") << "no float rounding on the last step";
}

TEST_F(GameResourceTest, IncreaseAnimDiesWithItsTextAndRefusesNone) {
    Text* text = GameObject::Create("Gain")->AddComponent<Text>();
    Tween t = UIGameResource::IncreaseAnim(text, 0, 100);
    Step(10);
    Destroy(text->gameObject());
    Step(2);
    EXPECT_FALSE(t.IsActive());
    // Longer than the whole two seconds, so a tween that was still alive would have tried to write
    // by now.
    Step(130);  // no writes into the destroyed text

    test_support::LogCapture logs;
    EXPECT_FALSE(UIGameResource::IncreaseAnim(nullptr, 0, 1));
    EXPECT_TRUE(logs.Contains("IncreaseAnim without a text"));
}

// The panels' and the coin display's handlers are bound to the components, not
// to their objects: a component destroyed alone is never called again (it
// used to be called through a dangling pointer) and its registrations go.
TEST_F(GameResourceTest, HandlersOfAComponentDestroyedAloneAreDropped) {
    LoadGameUi();
    std::vector<engine::GameObject*> hosts;
    for (UIBasePanel* panel : FindObjectsOfType<UIBasePanel>()) {
        hosts.push_back(panel->gameObject());
        // Removes the component at once and leaves its object alive, so a handler tied to the
        // object's lifetime would still be called below.
        DestroyImmediate(panel);
    }
    for (UIGameResource* display : FindObjectsOfType<UIGameResource>()) {
        hosts.push_back(display->gameObject());
        DestroyImmediate(display);
    }
    ASSERT_GE(hosts.size(), 4u) << "GameUI has panels and a coin display";
    // Counted after the components are gone: dead registrations are still in the list, so the
    // events below really do meet them.
    const size_t coinListeners = EventManager::Instance()->ListenerCount(static_cast<int>(EEventType::Logic_AddItem));
    ASSERT_GE(coinListeners, 1u);
    for (engine::GameObject* host : hosts) ASSERT_TRUE(Ref<engine::GameObject>(host)) << "objects stay";
    // The payload is a valid int count, so a surviving coin handler would go on to write its text
    // instead of rejecting the event.
    for (EEventType key : {EEventType::Game_Prepare, EEventType::Game_Playing, EEventType::Game_Win,
                           EEventType::Game_Lose, EEventType::System_Shop, EEventType::Logic_AddItem,
                           EEventType::Logic_ReduceItem})
        Trigger(key, 5, 1);
    Step();
    for (EEventType key : {EEventType::Game_Prepare, EEventType::Game_Win, EEventType::Logic_AddItem})
        EXPECT_EQ(EventManager::Instance()->ListenerCount(static_cast<int>(key)), 0u) << static_cast<int>(key);
}
