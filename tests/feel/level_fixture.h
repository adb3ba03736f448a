// The laundry level as shipped, opened by itself (so play is on at once), on
// a fixed step, with its player and drop-off counter at hand.
#pragma once
#include <gtest/gtest.h>

#include "customers/counter_producer.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "platform/engine.h"
#include "support/game_fixture.h"

namespace feel_test {

class LaundryLevelTest : public test_support::GameTest {
protected:
    LaundryLevelTest() : GameTest(60 * 60) {}
    void SetUp() override { LoadLevel(); }
    void LoadLevel() {
        engine::Resources::SetRoot(LAUNDRY_ASSETS_DIR);
        engine::SceneManager::LoadScene("Level_3010101");
        Step(2);
        player = GameManager::Instance()->Player();
        drop = engine::GameObject::Find("DropOffCounter")->GetComponent<CounterProducer>();
        ASSERT_TRUE(player && drop);
    }

    ::Player* player = nullptr;
    CounterProducer* drop = nullptr;
};

}  // namespace feel_test
