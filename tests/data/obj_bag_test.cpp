/*
 * Checks how ObjBag fills itself from the ITEMS table and how its items are created, found,
 * removed and copied. Init adds the table rows the bag lacks, and the other calls work on the
 * items list directly. The tests that call Init run in a fresh process, because a table loads once
 * per process and each test needs its own.
 */
#include "data/obj_bag.h"

#include <gtest/gtest.h>

#include "save_test_support.h"

namespace {

using save_test::LogCapture;
using save_test::Sandbox;

TEST(ObjBag, InitCreatesTableItemsInTableOrderAtInitCount) {
    // An ASSERT inside the body leaves only the lambda, and its failure reaches the parent through
    // the exit code.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        ObjBag bag;
        bag.Init();
        ASSERT_EQ(bag.items.size(), 2u);
        EXPECT_EQ(bag.items.front(), ObjItem(2010101, 100));
        EXPECT_EQ(bag.items.back(), ObjItem(2010102, 0));
        EXPECT_EQ(log.CountStartingWith("[Korvo] 初始化背包，将items表的数据放到背包"), 1);
    });
}

// A stored bag keeps its counts, gains new rows and keeps items the table no longer has.
TEST(ObjBag, InitKeepsStoredItems) {
    // The table lists 2010102, 2010101, 2010103. Item 2010101 keeps its 5 and is not reset to 100,
    // and the two missing rows are appended in table order behind the stored items.
    IN_FRESH_PROCESS({
        Sandbox sandbox({save_test::Item(2010102, 7), save_test::Item(2010101, 100), save_test::Item(2010103, 3)},
                        save_test::DefaultLevels());
        ObjBag bag;
        bag.items.emplace_back(2010101, 5);
        bag.items.emplace_back(2019999, 9);
        bag.Init();
        const std::vector<ObjItem> expected = {ObjItem(2010101, 5), ObjItem(2019999, 9), ObjItem(2010102, 7),
                                               ObjItem(2010103, 3)};
        EXPECT_EQ(std::vector<ObjItem>(bag.items.begin(), bag.items.end()), expected);
    });
}

TEST(ObjBag, CreateGetRemove) {
    ObjBag bag;
    EXPECT_EQ(bag.GetItem(1), nullptr);
    bag.CreateItem(1, 10);
    bag.CreateItem(2, 20);
    // This pointer is kept across later calls: creating item 3 and removing item 2 must not move
    // item 1.
    ObjItem* first = bag.GetItem(1);
    ASSERT_NE(first, nullptr);
    first->count = 11;
    bag.CreateItem(1, 99);  // exists: count stays
    EXPECT_EQ(bag.GetItem(1)->count, 11);
    EXPECT_EQ(bag.items.size(), 2u);
    bag.CreateItem(3, 30);
    EXPECT_EQ(first, bag.GetItem(1)) << "items keep their place while others are added";
    bag.RemoveItem(2);
    bag.RemoveItem(2);  // no longer there: nothing happens
    EXPECT_EQ(bag.GetItem(2), nullptr);
    ASSERT_EQ(bag.items.size(), 2u);
    EXPECT_EQ(bag.items.back().itemID, 3);
    EXPECT_EQ(first, bag.GetItem(1));
}

TEST(ObjBag, CopyIsDeep) {
    ObjBag bag;
    bag.CreateItem(1, 10);
    ObjBag copy(bag);
    // GetItem points into the bag it is called on, so this write must reach the copy alone.
    copy.GetItem(1)->count = 0;
    EXPECT_EQ(bag.GetItem(1)->count, 10);
}

TEST(ObjBag, MissingTableMakesInitFail) {
    // The file is deleted before the first use of the table, since a table already loaded would
    // hide the loss.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        std::filesystem::remove(std::filesystem::path(engine::Resources::Root()) / "Data" / "ITEMS");
        ObjBag bag;
        EXPECT_ANY_THROW(bag.Init());
        EXPECT_ANY_THROW(bag.Init()) << "every later use fails the same way";
        EXPECT_TRUE(bag.items.empty());
    });
}

}  // namespace
