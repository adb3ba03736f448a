// What the shop's feedback follows on the laundry level as shipped (opened
// by itself): a puff where dirty clothes land on the counter, a hum for each
// machine at work, a "+N" per credit of the money, the register once per
// payment, and nothing on the first frame or when money is spent.
#include "feel/shop_feedback.h"

#include <gtest/gtest.h>

#include "customers/counter_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/engine.h"
#include "level_fixture.h"

using namespace engine;

namespace {

class ShopFeedbackTest : public feel_test::LaundryLevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoadLevel());
        feedback = FindObjectOfType<ShopFeedback>();
        ASSERT_NE(feedback, nullptr) << "the level carries the feedback";
    }
    int MachinesWorking() const {
        int n = 0;
        for (auto& ref : GameManager::Instance()->ProducerManager()->WashingMachinesList())
            if (const WashingMachine* m = ref.get(); m && m->isActiveAndEnabled() && m->IsWorking()) ++n;
        return n;
    }

    ShopFeedback* feedback = nullptr;
};

}  // namespace

TEST_F(ShopFeedbackTest, CreditsPopTheirAmountAndSpendingPopsNothing) {
    EXPECT_TRUE(feedback->Pops().empty()) << "the money the level starts with is no credit";
    GoldManager* gold = GameManager::Instance()->GoldManager();
    gold->AddBundleMoney();
    Step();
    ASSERT_EQ(feedback->Pops().size(), 1u);
    EXPECT_EQ(feedback->Pops().front().amount, gold->CashValue());
    gold->SetNowMoney(gold->NowMoney() - 2);
    Step();
    EXPECT_EQ(feedback->Pops().size(), 1u) << "spending is no credit";
    Step(static_cast<int>(ShopFeedback::kPopSeconds * 60) + 2);
    EXPECT_TRUE(feedback->Pops().empty()) << "a pop fades and goes";
}

TEST_F(ShopFeedbackTest, LandingsPuffAndWorkingMachinesHum) {
    ASSERT_TRUE(StepUntil([&] { return !feedback->Puffs().empty(); })) << "no puff where a customer's clothes land";
    EXPECT_GT(drop->NowOutputAreaCount(), 0);
    EXPECT_EQ(feedback->HumsPlaying(), 0) << "no machine works yet";

    // The player carries the clothes to the machine, which starts washing.
    player->transform()->setPosition(drop->GetOutputAreaPosition());
    ASSERT_TRUE(StepUntil([&] { return player->Collector()->ItemsCountInHand() > 0; }, 120));
    WashingMachine* machine = nullptr;  // the level opens with one machine; the others wait for unlocks
    for (auto& ref : GameManager::Instance()->ProducerManager()->WashingMachinesList())
        if (WashingMachine* m = ref.get(); m && m->isActiveAndEnabled()) machine = m;
    ASSERT_NE(machine, nullptr) << "no machine to use at the start";
    player->transform()->setPosition(machine->GetInputAreaPosition());
    ASSERT_TRUE(StepUntil([&] { return MachinesWorking() > 0; })) << "the machine never started";
    EXPECT_EQ(feedback->HumsPlaying(), MachinesWorking());
    ASSERT_TRUE(StepUntil([&] { return MachinesWorking() == 0; })) << "the wash never ended";
    EXPECT_EQ(feedback->HumsPlaying(), 0) << "the hum stops with the machine";
}

TEST_F(ShopFeedbackTest, EachPaymentAtAPickUpCounterRingsTheRegisterOnce) {
    auto& counters = GameManager::Instance()->ProducerManager()->NewCounterProducersList();
    ASSERT_FALSE(counters.empty());
    NewCounterProducer* counter = counters.front().get();
    Step();
    ASSERT_EQ(feedback->RegistersRung(), 0) << "nobody has paid yet";
    counter->StartGiveMoney(1);
    Step();
    EXPECT_EQ(feedback->RegistersRung(), 1);
    counter->StartGiveMoney(1);
    counter->StartGiveMoney(2);
    Step();
    EXPECT_EQ(feedback->RegistersRung(), 3) << "two payments in one frame ring twice";
    counter->StartGiveMoney(0);
    Step(3);
    EXPECT_EQ(feedback->RegistersRung(), 3) << "a payment of nothing rings nothing";
}
