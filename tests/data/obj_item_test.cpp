/*
 * Checks ObjItem's count arithmetic and the events it sends when the count is changed. The fixture
 * listens for the add and reduce events and stores them in heard, so a test can compare the count
 * with what was announced. IsEmpty and IsEnough need no events and are tested without the fixture.
 */
#include "data/obj_item.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "flow/event_manager.h"
#include "platform/engine.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// One received event: param1 is the count after the change, param2 the amount asked for. The
// defaulted comparison lets a test check a whole list of events at once.
struct Heard {
    int key = 0;
    int param1 = 0;
    int param2 = 0;
    bool operator==(const Heard&) const = default;
};

// A World with the bus, recording every item event.
class ObjItemTest : public ::testing::Test {
protected:
    // The handlers capture this and write to heard, so they may only run while the fixture lives.
    // A new fixture is built for each test, so heard starts empty.
    ObjItemTest() {
        engine::LogStream::SetEcho(false);
        world.SetHeadless(true);
        world.MakeCurrent();
        for (EEventType key : {EEventType::Logic_AddItem, EEventType::Logic_ReduceItem}) {
            EventManager::Instance()->AddListener(key, EventHandle([this](IEvent& e) {
                heard.push_back({e.GetKey(), EventParam<int>(e.GetParam1(), -1), EventParam<int>(e.GetParam2(), -1)});
                return true;
            }));
        }
    }
    engine::World world;
    std::vector<Heard> heard;
};

constexpr int kAdd = static_cast<int>(EEventType::Logic_AddItem);
constexpr int kReduce = static_cast<int>(EEventType::Logic_ReduceItem);

TEST_F(ObjItemTest, AddAnnouncesNewCountAndAmount) {
    ObjItem item(2010101, 10);
    item.Add(5);
    // 15 - 20 gives -5: Add accepts a negative amount and lets the count fall below zero.
    item.Add(-20);  // no check of sign
    EXPECT_EQ(item.count, -5);
    EXPECT_EQ(heard, (std::vector<Heard>{{kAdd, 15, 5}, {kAdd, -5, -20}}));
}

TEST_F(ObjItemTest, ReduceOnlyWhenEnough) {
    ObjItem item(2010101, 300);
    // 500 is more than 300, so the count stays and no event is sent; 300 is exactly enough and
    // goes through.
    item.Reduce(500);
    EXPECT_EQ(item.count, 300);
    EXPECT_TRUE(heard.empty());
    item.Reduce(300);
    EXPECT_EQ(item.count, 0);
    EXPECT_EQ(heard, (std::vector<Heard>{{kReduce, 0, 300}}));
}

// The count saturates at the int32 limits instead of wrapping round.
TEST_F(ObjItemTest, CountSaturatesInsteadOfOverflowing) {
    struct Case {
        int32_t start;
        bool add;
        int32_t amount;
        int32_t expected;
    };
    // For the exact case, -2 - kMin is -2 + 2147483648 = 2147483646, one below kMax, whereas 0 -
    // kMin is 2147483648 and has to be held at kMax.
    const Case cases[] = {
        {kMax - 5, true, 10, kMax},
        {kMax, true, kMax, kMax},
        {kMax, true, 1, kMax},
        {kMin + 5, true, -10, kMin},
        {kMin, true, kMin, kMin},
        {kMax, false, -1, kMax},  // reducing by a negative amount adds
        {kMax - 1, false, kMin, kMax},
        {0, false, kMin, kMax},
        {-2, false, kMin, kMax - 1},  // exact, just below the limit
        {10, true, kMax - 10, kMax},
    };
    for (const auto& c : cases) {
        ObjItem item(1, c.start);
        // The cases share one fixture, so the previous event must go before the size is checked.
        heard.clear();
        c.add ? item.Add(c.amount) : item.Reduce(c.amount);
        EXPECT_EQ(item.count, c.expected) << c.start << (c.add ? " + " : " - ") << c.amount;
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].param1, c.expected);
        // The event carries the amount requested, not the change made: kMax - 5 plus 10 rises by
        // only 5 but reports 10.
        EXPECT_EQ(heard[0].param2, c.amount);
    }
}

TEST(ObjItem, EmptyAndEnough) {
    ObjItem zero(1, 0), one(1, 1), negative(1, -3);
    EXPECT_TRUE(zero.IsEmpty());
    EXPECT_TRUE(negative.IsEmpty());
    EXPECT_FALSE(one.IsEmpty());
    // An empty item is never enough, not even for 0, and -3 is not enough for -5 although it is
    // the larger number.
    EXPECT_FALSE(zero.IsEnough(0));
    EXPECT_TRUE(one.IsEnough(0));
    EXPECT_TRUE(one.IsEnough(1));
    EXPECT_FALSE(one.IsEnough(2));
    EXPECT_FALSE(negative.IsEnough(-5));
}

}  // namespace
