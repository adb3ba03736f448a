/*
 * Checks that an instance is built at first access, once even when threads race, and not kept if
 * its constructor throws. Each test has its own class, because an instance outlives the test that
 * created it.
 */
#include "foundation/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_plainBuilt{0};

class PlainMgr : public Singleton<PlainMgr> {
public:
    PlainMgr() { ++g_plainBuilt; }
    int value = 0;
};

int g_failingTries = 0;
class FailingOnceMgr : public Singleton<FailingOnceMgr> {
public:
    FailingOnceMgr() {
        // The counter is raised before the throw, so the second attempt succeeds.
        if (g_failingTries++ == 0) throw std::runtime_error("first construction fails");
    }
};

TEST(Singleton, CreatedAtFirstAccessAndThenShared) {
    // Asking must not build anything, and no earlier code may have used PlainMgr.
    EXPECT_FALSE(PlainMgr::HasInstance());
    EXPECT_EQ(g_plainBuilt, 0) << "nothing is built before the first access";
    PlainMgr& a = PlainMgr::Instance();
    a.value = 42;
    PlainMgr& b = PlainMgr::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.value, 42);
    EXPECT_EQ(g_plainBuilt, 1);
    EXPECT_TRUE(PlainMgr::HasInstance());
}

std::atomic<int> g_racedBuilt{0};
struct Raced : Singleton<Raced> {
    Raced() {
        ++g_racedBuilt;
        std::this_thread::yield();  // widen the window between check and store
    }
};

TEST(Singleton, ConcurrentFirstAccessBuildsOne) {
    std::vector<std::thread> threads;
    std::vector<Raced*> seen(8, nullptr);
    // Each thread writes its own slot of a vector that is already full size, so the slots need no
    // lock; join makes them visible here.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Raced::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_racedBuilt, 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Singleton, ThrowingConstructorLeavesNoInstanceAndReleasesTheLock) {
    EXPECT_THROW(FailingOnceMgr::Instance(), std::runtime_error);
    EXPECT_FALSE(FailingOnceMgr::HasInstance());
    EXPECT_NO_THROW(FailingOnceMgr::Instance());  // would deadlock if the lock were kept
    EXPECT_TRUE(FailingOnceMgr::HasInstance());
}

}  // namespace
