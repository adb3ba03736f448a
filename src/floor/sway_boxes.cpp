/*
 * Builds a column of slot objects for the items a carrier holds and swings the slots along their
 * local z axis. Start makes the slots from the collector's data and, with isUse, launches the
 * Swing coroutine. RearrangeBoxes stops that coroutine, puts items back into their slots, restacks
 * the slots by item thickness and starts it again. Both rely on childrenList, where the index of a
 * slot equals the index of its item in the collector's list.
 */
#include "floor/sway_boxes.h"

#include <cmath>
#include <string>

#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "floor/player_move_speed.h"
#include "platform/tween/tweens.h"

ENGINE_REGISTER_COMPONENT(SwayBoxes);

using engine::Vector3;

namespace {
// The level's player character (the floor registry's player).
::Player* FloorPlayer() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Player() : nullptr;
}
}  // namespace

// Higher slots swing further when the exponent is positive: amplitude 0.1, exponent 2 and height 3
// give 0.9, or -0.9 with numFlag -1. A posNegFlag of 0 makes the target 0, the way back to the
// middle.
float SwayBoxes::SwingTarget(float amplitude, float exponent, int height, int numFlag, int posNegFlag,
                             float speedScale) {
    return amplitude * std::pow(static_cast<float>(height), exponent) * static_cast<float>(numFlag) *
           static_cast<float>(posNegFlag) * speedScale;
}

::Collector* SwayBoxes::Collector() const {
    return collector.get();
}

void SwayBoxes::Start() {
    if (!collector) {
        engine::LogError(
            name() +
            ": SwayBoxes has no collector (is there a Collector on the same object?); no slots made");
        return;
    }
    rootGo = collector->CollectedItemParent();
    if (!rootGo) {
        engine::LogError(
            name() + ": the collector has no collectedItemParent; the slots hang under the carrier itself");
        rootGo = gameObject();
    }
    const auto& rows = collector->CollectorDataList();
    // The slots are made once, from the last row, so that row's capacity has to cover the earlier
    // levels too.
    maxCollectedItem_ = rows.empty() ? 0 : rows.back().MaxCollectCount();
    if (maxCollectedItem_ < 0) maxCollectedItem_ = 0;

    engine::Transform* root = rootGo->transform();
    const Vector3 base = root->position();
    childrenList.clear();
    childrenList.reserve(static_cast<size_t>(maxCollectedItem_));
    for (int i = 0; i < maxCollectedItem_; ++i) {
        engine::GameObject* slot = engine::GameObject::Create("Slot" + std::to_string(i));
        slot->transform()->SetParent(root, true);
        // The position is set in world space after parenting, so slot 0 sits on the root and slot
        // i lies i intervals away from it.
        slot->transform()->setPosition(base + swayData.boxesInterval * static_cast<float>(i));
        slot->transform()->setLocalEulerAngles(Vector3::zero());
        childrenList.push_back(slot);
    }

    if (isUse) {
        // Follow state first: the swing's first leg is laid out as it starts.
        if (isFollowSpeed) {
            isPlayer_ = collector->IsPlayer();
            if (::Player* player = FloorPlayer()) playerMove2_ = player->PlayerMoveComponent();
        }
        StartSwing();
    }
}

// Repairs the column from index upwards; a negative index counts as 0.
void SwayBoxes::RearrangeBoxes(int index) {
    StopRoutine(swingRoutine_);
    if (collector) {
        const auto& items = collector->CollectedItemList();
        // Taking the smaller of the counter and the list size keeps items[k] in range when the two
        // disagree.
        const int count = std::min<int>(collector->ItemsCountInHand(), static_cast<int>(items.size()));
        if (count > static_cast<int>(childrenList.size()))
            engine::LogError(name() +
                             ": more carried items than stack slots; the extra items stay where they are");
        // With 5 carried items and 4 slots, last is 4 and the item at index 4 is not touched.
        const int last = std::min<int>(count, static_cast<int>(childrenList.size()));
        for (int k = std::max(index, 0); k < last; ++k) {
            engine::GameObject* item = items[static_cast<size_t>(k)].get();
            engine::GameObject* slot = childrenList[static_cast<size_t>(k)].get();
            if (!item || !slot) continue;
            item->transform()->SetParent(slot->transform(), false);  // same place in its new slot
            if (k > 0) {
                engine::GameObject* below = items[static_cast<size_t>(k - 1)].get();
                engine::GameObject* belowSlot = childrenList[static_cast<size_t>(k - 1)].get();
                const CollectableItem* belowItem = below ? below->GetComponent<CollectableItem>() : nullptr;
                const float thickness = belowItem ? belowItem->ItemThickness() : 0.0f;
                // Each slot builds on the one below, so the loop must run upwards: with slot 1 at
                // height 0.3 and its item 0.2 thick, slot 2 goes to 0.5. The copied position
                // includes the lower slot's current sway, which lines the two up before the swing
                // restarts.
                if (belowSlot)
                    slot->transform()->setLocalPosition(belowSlot->transform()->localPosition() +
                                                        Vector3{0.0f, thickness, 0.0f});
            }
        }
    }
    StartSwing();
}

void SwayBoxes::StartSwing() {
    // Two running Swing loops would fight over the same slots, so the old one ends first.
    StopRoutine(swingRoutine_);
    swingRoutine_ = StartRoutine(Swing());
}

// The scale is 1 unless following is on, the carrier is the player and its move component is a
// PlayerMoveSpeed.
float SwayBoxes::SpeedScale() const {
    if (!isFollowSpeed || !isPlayer_) return 1.0f;
    const auto* mover = dynamic_cast<const PlayerMoveSpeed*>(playerMove2_.get());
    return mover ? mover->NormalizedMoveSpeed() : 1.0f;
}

engine::Routine SwayBoxes::Swing() {
    int numFlag = 1;
    int posNegFlag = 1;
    while (true) {
        if (maxCollectedItem_ <= 0) {
            // Without this wait the loop would spin forever inside one frame when there are no
            // slots.
            co_await engine::NextFrame{};
            continue;
        }
        // Read once per leg, so a change of speed shows from the next leg on.
        const float scale = SpeedScale();
        // Slot 0 is left out and stays still as the foot of the column.
        for (int i = 1; i < maxCollectedItem_ && i < static_cast<int>(childrenList.size()); ++i) {
            engine::GameObject* slot = childrenList[static_cast<size_t>(i)].get();
            if (!slot) continue;
            const float target =
                SwingTarget(swayData.swayAmplitude, swayData.subObjOffset, i, numFlag, posNegFlag, scale);
            // A restarted swing replaces the leg in flight rather than fighting it.
            engine::Tweens::Kill(slot->transform());
            engine::Tweens::LocalMoveAxis(slot->transform(), 2, target, swayData.swayTime)
                .SetEase(engine::Ease::Linear);
        }
        co_await engine::Seconds{swayData.swayTime};
        // The flags run through four legs: out to the positive side, back to 0, out to the
        // negative side, back to 0. The sign flips only after a return to the middle.
        if (posNegFlag == 1) {
            posNegFlag = 0;
        } else {
            posNegFlag = 1;
            numFlag = -numFlag;
        }
        // Gives up at least one frame per leg, even with a swayTime of 0.
        co_await engine::NextFrame{};
    }
}

void SwayBoxes::Reflect(engine::Reflector& r) {
    r.Field("swayData", swayData);
    r.Field("isUse", isUse);
    r.Field("isFollowSpeed", isFollowSpeed);
    r.Field("collector", collector);
}
