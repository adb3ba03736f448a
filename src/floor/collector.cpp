/*
 * Turns sensor contacts into stack changes: the callback registered in Awake feeds JudgeCollider,
 * which starts a loading or an unloading coroutine, and these poll each frame whether the carrier
 * is still inside. The stack is held twice, as collectedItemList and as itemsCountInHand_, and
 * each path that adds or removes an entry must change both. The count, not the list, decides
 * whether the hands are full, which slot comes next and when the carry pose ends. Since producers,
 * areas and items may vanish while a coroutine is suspended, the coroutines hold Refs and test
 * them again after resuming.
 */
#include "floor/collector.h"

#include <algorithm>
#include <string>

#include "floor/collectable_item.h"
#include "floor/collecting_area.h"
#include "floor/collector_animation.h"
#include "floor/collector_collider.h"
#include "floor/collector_errand.h"
#include "floor/money_collector.h"
#include "floor/producer.h"
#include "floor/sway_boxes.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"

ENGINE_REGISTER_COMPONENT(Collector);

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// The first component of the object that plays `Role`.
template <class Role>
engine::Component* FindRole(GameObject* go) {
    // Roles are plain interfaces rather than components, so the search casts each component across
    // to the role and returns it as a component, which a Ref can hold.
    for (auto& c : go->components())
        if (dynamic_cast<Role*>(c.get()) != nullptr) return c.get();
    return nullptr;
}

// Matches by object identity and removes one entry at most; an object that is not in the list
// leaves it unchanged. The caller adjusts the hand count.
void Erase(std::vector<Ref<GameObject>>& list, const GameObject* go) {
    auto it =
        std::find_if(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

SwayBoxes* Collector::GetSwayBoxes() const {
    return swayBoxes.get();
}

CollectorAnimation* Collector::UniversalAnimator() const {
    // The Ref holds the component base, so the interface has to be cast back on each call; an
    // empty Ref gives nullptr, which callers take as "no pose to drive".
    return dynamic_cast<CollectorAnimation*>(universalAnimator.get());
}

void Collector::SetCarrying(bool carrying) {
    if (CollectorAnimation* anim = UniversalAnimator()) anim->IsCarrying(carrying);
}

void Collector::Awake() {
    // The row is read here as well as at Start: a staff template is switched off
    // before its Start, and its price must still be the table's.
    if (collectorLevel >= 0 && static_cast<size_t>(collectorLevel) < collectorDataList.size()) TakeLevelRow(collectorLevel);
    universalAnimator = FindRole<CollectorAnimation>(gameObject());
    swayBoxes = GetComponent<SwayBoxes>();
    if (swayBoxes) swayBoxes->collector = this;
    if (isPlayer) {
        if (moneyCollector) moneyCollector->collector = this;
        if (CollectorAnimation* anim = UniversalAnimator()) anim->SetIsPlayer(true);
    }
    if (!colliderSelf) {
        engine::LogError(name() + ": Collector has no colliderSelf sensor; it will load and unload nothing");
        return;
    }
    // The sensor keeps this callback, so it captures a Ref instead of a bare this: once the
    // collector is gone, the test fails and the contact is dropped.
    Ref<Collector> self = this;
    colliderSelf->collectAction.push_back([self](engine::Collider& other) {
        if (self) self->JudgeCollider(other);
    });
}

void Collector::Start() {
    // A table without rows gets a default row rather than failing every lookup.
    if (collectorDataList.empty()) {
        engine::LogError(name() + ": 收集者等级表为空，系统已自动初始化，请检查设置！");
        // Must come before the clamp below: an empty table makes MaxLevel() -1, and std::clamp
        // with an upper bound under its lower one is undefined. With this row MaxLevel() is 0, the
        // capacity one item and the price 1000.
        collectorDataList.push_back(CollectorData{0, 1, 1000});
    }
    if (collectorLevel < 0 || collectorLevel > MaxLevel()) {
        engine::LogError("收集者等级设置不正确");
        // With three rows a starting level of 7 becomes 2 and -1 becomes 0.
        collectorLevel = std::clamp(collectorLevel, 0, MaxLevel());
    }
    TakeLevelRow(collectorLevel);
}

// Does no range check of its own: Awake tests the level, Start clamps it and SetCollectorLevel
// refuses a bad one before calling. Capacity and price are cached here, so a change to the table
// shows only after the next call.
void Collector::TakeLevelRow(int level) {
    const CollectorData& row = collectorDataList[static_cast<size_t>(level)];
    maxCountInHand_ = row.MaxCollectCount();
    goldForUpdate_ = row.GoldForUpdate();
}

void Collector::SetCollectorLevel(int v) {
    if (v > MaxLevel() || v < 0) {
        engine::LogError("收集者等级设置不正确");
        return;
    }
    collectorLevel = v;
    TakeLevelRow(v);
}

void Collector::Upgrade() {
    if (IsFullLevel()) {
        engine::LogError("已达到满级，请检测逻辑");
        return;
    }
    SetCollectorLevel(collectorLevel + 1);
}

bool Collector::IsInside(const CollectingArea* area) const {
    const engine::BoxCollider* box = area ? area->BoxCollider() : nullptr;
    return box && Reaches(box->bounds());
}

// Without a sensor or its collider nothing is in reach, so a running load or unload ends at its
// next inside test.
bool Collector::Reaches(const engine::Bounds& bounds) const {
    const engine::Collider* reach = colliderSelf ? colliderSelf->Collider() : nullptr;
    return reach && bounds.Intersects(reach->bounds());
}

GameObject* Collector::GiveUpTop() {
    // Loops past dead entries: with A, B and a destroyed C on top, the first pass drops C, the
    // second returns B, and the count goes from 3 to 1.
    while (!collectedItemList.empty()) {
        Ref<GameObject> top = collectedItemList.back();
        collectedItemList.pop_back();
        --itemsCountInHand_;
        if (itemsCountInHand_ <= 0) SetCarrying(false);
        else if (swayBoxes) swayBoxes->RearrangeBoxes(0);
        if (top) return top.get();  // an entry destroyed in the hands is only dropped from the count
    }
    return nullptr;
}

void Collector::JudgeCollider(engine::Collider& other) {
    // Touching a loose item does nothing; items enter the hands through the loading routine at an
    // output area.
    if (other.CompareTag("CollectableItem")) return;

    if (other.CompareTag("OutputArea")) {
        CollectingArea* area = other.GetComponent<CollectingArea>();
        if (!area) {
            engine::LogError(other.name() + ": tagged OutputArea but has no CollectingArea");
            return;
        }
        // The player skips both errand tests and may load at any output area it touches.
        if (!isPlayer) {
            const CollectorErrand* errand =
                dynamic_cast<const CollectorErrand*>(FindRole<CollectorErrand>(gameObject()));
            if (!errand || !errand->IsOnLoading()) {
                engine::LogInfo("助手当前并非执行装货任务");
                return;
            }
            if (area->RootProducer() != errand->TargetProducer()) {
                engine::LogInfo("非目标机器的输出区");
                return;
            }
        }
        if (loadRoutine_.IsRunning()) {
            engine::LogInfo("<color=magenta>-Debug- 已有协程</color>");
            // A new contact replaces the running routine, so loading follows the area entered
            // last. Unloading does the opposite and ignores new contacts until its routine has
            // ended.
            StopRoutine(loadRoutine_);
        } else {
            engine::LogInfo("<color=magenta>-Debug- 开始装货协程协程</color>");
        }
        loadRoutine_ = StartRoutine(LoadRoutine(area));
        return;
    }

    if (other.CompareTag("InputArea")) {
        if (unloadRoutine.IsRunning()) return;
        CollectingArea* area = other.GetComponent<CollectingArea>();
        if (!area) {
            engine::LogError(other.name() + ": tagged InputArea but has no CollectingArea");
            return;
        }
        unloadRoutine = StartRoutine(UnloadRoutine(area));
    }
}

engine::Routine Collector::LoadRoutine(Ref<CollectingArea> area) {
    engine::LogInfo("<color=green>-Debug- 进入输出区</color>");
    Ref<Producer> source = area ? area->RootProducer() : nullptr;
    while (true) {
        if (!area || !source) break;  // the station went away
        if (IsHandFull()) {
            // A full player leaves the loop at once, except at a Package producer, where a
            // conversion may make room. A full helper keeps waiting while inside, so it resumes by
            // itself if room appears.
            if (isPlayer) {
                if (source->ProducerType() != EProducerType::Package) break;
                Convert2Box();
                // Conversion can decline, being switched off or finding a mixed stack; without
                // this test the loop would spin without ever yielding.
                if (IsHandFull()) break;
                continue;
            }
            if (!IsInside(area.get())) break;
            co_await engine::NextFrame{};
            continue;
        }
        if (!IsInside(area.get())) {
            engine::LogInfo("<color=green>-Debug- " + gameObject()->name() + " 离开了输出区</color>");
            break;
        }
        auto& outputs = source->OutputAreaItemList();
        // Both the count and the list must show an item; the list test also keeps back() from
        // being called on an empty vector.
        if (source->NowOutputAreaCount() < 1 || outputs.empty()) {
            co_await engine::NextFrame{};
            continue;
        }
        GameObject* top = outputs.back().get();
        const CollectableItem* item = top ? top->GetComponent<CollectableItem>() : nullptr;
        if (!item || item->IsCollected()) {
            // Taken by someone else this frame (or gone): wait rather than take the one below.
            co_await engine::NextFrame{};
            continue;
        }
        OnCollect(top);
        co_await engine::Seconds{pickMotionData.timeInterval};
    }
    loadRoutine_.Reset();
}

void Collector::OnCollect(GameObject* go) {
    if (!go) return;
    collectedItemList.push_back(go);
    if (auto* item = go->GetComponent<CollectableItem>()) item->OnCollected();
    ++itemsCountInHand_;

    engine::Transform* tf = go->transform();
    // The count is already raised, so the third item gets slot 2.
    const int slotIndex = itemsCountInHand_ - 1;
    engine::Transform* slot = nullptr;
    if (swayBoxes && slotIndex < static_cast<int>(swayBoxes->ChildList().size())) {
        if (GameObject* s = swayBoxes->ChildList()[static_cast<size_t>(slotIndex)].get())
            slot = s->transform();
    }
    if (!slot) {
        engine::LogError(
            name() + ": no stack slot " + std::to_string(slotIndex) +
            " (every carrier needs a SwayBoxes with enough slots); the item goes under the stack root");
        slot = collectedItemParent ? collectedItemParent->transform() : transform();
    }
    tf->SetParent(slot, true);
    if (swayBoxes) swayBoxes->RearrangeBoxes(0);

    const Vector3 offset = randomOffsetData.GetRamdomResult();
    // Finishes any tween still running on the item, so that it does not pull against the jump to
    // the slot.
    engine::Tweens::Complete(tf);
    pickMotionData.StartDoLocal(tf, offset);
    engine::Tweens::LocalRotate(tf, Vector3{0.0f, 180.0f, 0.0f}, pickMotionData.jumpTime).SetLink(go);
    SetCarrying(true);
}

void Collector::Convert2Box() {
    if (!convertToBoxData.isUse) return;
    // One entry of another kind blocks the whole conversion, and so does a destroyed one, since
    // ItemKindOf gives _NULL for it.
    for (const auto& go : collectedItemList)
        if (ItemKindOf(go.get()) != ECollectableItemType::Parts) return;
    // With four parts in hand and convertCount 3, the top three go and one stays; a smaller stack
    // simply runs out.
    for (int i = 0; i < convertToBoxData.convertCount && !collectedItemList.empty(); ++i) {
        Ref<GameObject> last = collectedItemList.back();
        collectedItemList.pop_back();
        if (last) engine::Destroy(last.get());
        --itemsCountInHand_;
    }
}

engine::Routine Collector::UnloadRoutine(Ref<CollectingArea> area) {
    Ref<Producer> target = area ? area->RootProducer() : nullptr;
    // A snapshot of the matching items at entry: anything picked up later waits for another
    // contact. It is worked from the back, so the topmost matching item goes down first.
    std::vector<Ref<GameObject>> work;
    if (target) {
        for (const auto& go : collectedItemList)
            if (go && ItemKindOf(go.get()) == target->InputItemType()) work.push_back(go);
    }
    while (true) {
        // Items destroyed in our hands (used up, converted) or no longer in them
        // (given up to the waste basket meanwhile) leave the work list.
        std::erase_if(work, [this](const Ref<GameObject>& r) {
            return !r || std::find(collectedItemList.begin(), collectedItemList.end(), r) == collectedItemList.end();
        });
        if (!area || !target || !IsInside(area.get()) || work.empty()) break;

        // A full input area does not end the routine; it tries again each frame until a place
        // opens or the carrier leaves.
        if (target->MaxInputAreaCount() - target->NowInputAreaCount() > 0) {
            Ref<GameObject> go = work.back();
            work.pop_back();
            // An item that left the hands meanwhile (the waste basket beside
            // the area took it) is not put down twice.
            if (std::find(collectedItemList.begin(), collectedItemList.end(), go) == collectedItemList.end()) continue;
            // A refused item stays in the hands, where it still shows and counts.
            if (!target->AcceptInput(go.get())) continue;
            Erase(collectedItemList, go.get());

            engine::Transform* tf = go->transform();
            // The producer's shown count rises when the item lands, not when it is accepted. The
            // Ref covers a producer destroyed during the flight.
            putMotionData.StartDo(tf, target->GetEndInputPosition()).OnComplete([target]() {
                if (target) target->SetExpressionInputCount(target->ExpressionInputCount() + 1);
            });
            engine::Tweens::Rotate(tf, Vector3::zero(), putMotionData.jumpTime).SetLink(go.get());

            --itemsCountInHand_;
            if (itemsCountInHand_ <= 0)
                SetCarrying(false);
            else if (swayBoxes)
                swayBoxes->RearrangeBoxes(0);

            SetHasPutDownCount(hasPutDownCount_ + 1);
            // The setter has just wrapped the counter to 0 if the batch is full: with
            // putDownCountPerTime 3 it reads 1, 2, 0 and the pause follows the third item. The
            // counter is a member, so an unfinished batch carries over to the next area.
            if (hasPutDownCount_ == 0 && putMotionData.timeInterval > 0.0f)
                co_await engine::Seconds{putMotionData.timeInterval};
        }
        co_await engine::NextFrame{};
    }
    unloadRoutine.Reset();
}

void Collector::Reflect(engine::Reflector& r) {
    r.Field("collectorDataList", collectorDataList);
    r.Field("collectorLevel", collectorLevel);
    r.Field("isPlayer", isPlayer);
    r.Field("colliderSelf", colliderSelf);
    r.Field("moneyCollector", moneyCollector);
    r.Field("collectedItemList", collectedItemList);
    r.Field("collectedItemParent", collectedItemParent);
    r.Field("randomOffsetData", randomOffsetData);
    r.Field("putMotionData", putMotionData);
    r.Field("putDownCountPerTime", putDownCountPerTime);
    r.Field("pickMotionData", pickMotionData);
    r.Field("pickMoneyMotionData", pickMoneyMotionData);
    r.Field("pickMoneyOffset", pickMoneyOffset);
    r.Field("convertToBoxData", convertToBoxData);
}
