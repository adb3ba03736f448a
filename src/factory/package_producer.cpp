/*
 * Turns delivered parts into boxes through a few flags that Update and a coroutine share.
 * CheckInput raises hasInput_ after a delay, and ProductionStep then picks the top part and starts
 * JumpOnTable, which sets hasJumpOnTable_ when it ends. StartWork uses the part up and adds one to
 * boxesInPreparation_. The timer then runs until the box is put out, and the flags are cleared for
 * the next part. consumeGo_ carries the chosen part from the jump to StartWork.
 */
#include "factory/package_producer.h"

#include "factory/factory_output.h"
#include "factory/factory_station.h"
#include "platform/anim/timeline_player.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "player/universal_animator.h"

ENGINE_REGISTER_COMPONENT(PackageProducer);

namespace {

// Called on every frame for the effects, so SetActive is skipped when the object is already in the
// wanted state.
void Show(engine::GameObject* go, bool show) {
    if (go && go->activeSelf() != show) go->SetActive(show);
}

}  // namespace

void PackageProducer::InitProperties() {
    Producer::InitProperties();
    SetProducerType(EProducerType::Package);
    SetInputItemType(ECollectableItemType::Parts);
    SetOutputItemType(ECollectableItemType::Boxes);
    WireArea(inputArea.get(), this, ECollectableItemType::Parts);
    WireArea(outputArea.get(), this, ECollectableItemType::Boxes);
}

void PackageProducer::Start() {
    DataCheck();
    InitProperties();
    timelinePlayer_ = GetComponentInChildren<engine::TimelinePlayer>(true);
    RefreshInputAreaText();
    RefreshOutputAreaText();
    // Registration comes last, so the roster receives a station whose kinds and areas are already
    // set.
    RegisterFactoryProducer(this, &ProducerManager::PackageProducersList);
}

void PackageProducer::Update() {
    CheckInput();
    ProductionStep();
}

void PackageProducer::CheckInput() {
    const bool room = !IsOutputAreaFull();
    if (room && NowInputAreaCount() > 0) {
        engine::Ref<PackageProducer> self(this);
        // With a wait of 0.5 seconds, the flag first turns true half a second after parts began to
        // wait. The Ref makes a call that fires after the station is gone do nothing.
        Invoke([self] {
            if (PackageProducer* p = self.get()) p->hasInput_ = true;
        }, waitTimeAtInputArea);
    } else {
        hasInput_ = false;
    }
    Show(inputEmptyParticle.get(), NowInputAreaCount() <= 0 && room);
}

void PackageProducer::ProductionStep() {
    if (hasInput_) {
        if (!hasJumpOnTable_) {
            // hasStartedJump_ keeps later frames from starting a second jump while the first is in
            // the air.
            if (!hasStartedJump_ && !InputAreaItemList().empty()) {
                consumeGo_ = InputAreaItemList().back();
                hasStartedJump_ = true;
                StartRoutine(JumpOnTable(consumeGo_));
            }
            // Until the jump ends, neither the timer nor the figure's state is touched.
            return;
        }
        // hasJumpOnTable_ stays true for the whole cycle, so isWorking_ is what stops a second
        // part from being used up.
        if (!isWorking_) StartWork();
    }
    Show(workerSleepParticle.get(), !isWorking_);
    if (UniversalAnimator* figure = universalAnimator.get()) figure->IsWorking(isWorking_);

    // A box already begun does not need hasInput_, so the timer goes on even when its part was the
    // last one waiting.
    if (boxesInPreparation_ <= 0 || IsOutputAreaFull()) return;
    SetPassTime(PassTime() + engine::Time::deltaTime());
    if (PassTime() < ProduceInterval()) return;
    // With an interval of 2 seconds, a timer at 2.03 keeps 0.03 for the next box.
    SetPassTime(PassTime() - ProduceInterval());
    boxesInPreparation_ -= 1;
    if (PutOutFactoryItem(*this, outputMotionData)) boxesMade_ += 1;
    if (engine::TimelinePlayer* tl = timelinePlayer_.get()) {
        if (boxesInPreparation_ > 0) {
            tl->Stop();
        } else {
            tl->setTime(0.0f);
            tl->Pause();
        }
    }
    // All three flags must fall together; if hasStartedJump_ stayed true, no further part would be
    // picked.
    hasStartedJump_ = false;
    isWorking_ = false;
    hasJumpOnTable_ = false;
}

void PackageProducer::StartWork() {
    isWorking_ = true;
    engine::LogInfo("<color=green>-Debug- 开始做饼</color>");
    if (engine::TimelinePlayer* tl = timelinePlayer_.get()) {
        tl->Play();
        // A timeline of 3 seconds and an interval of 1.5 give speed 2, so one pass fits one box.
        tl->SetSpeed(timelineTime / ProduceInterval());
    }
    engine::GameObject* part = consumeGo_.get();
    if (!part) {
        engine::LogError("被消耗的物体不应为空");
        // A new empty object replaces a vanished part so that the steps below run unchanged. It is
        // not in the input list, so nothing is erased there, and it is destroyed at the end.
        part = engine::GameObject::Create("ConsumedPart");
    }
    ForInputTakeOut();
    auto& inputs = InputAreaItemList();
    // The part is searched for instead of popped, since others may have been stacked on top of it
    // during the jump.
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        if (it->get() == part) {
            inputs.erase(it);
            break;
        }
    // The part has landed (it flew on to the table): it is used up now.
    if (ExpressionInputCount() > 0) SetExpressionInputCount(ExpressionInputCount() - 1);
    engine::Destroy(part);
    consumeGo_ = nullptr;
    boxesInPreparation_ += 1;
}

// The Ref is taken by value so that the coroutine keeps its own copy across the await.
engine::Routine PackageProducer::JumpOnTable(engine::Ref<engine::GameObject> part) {
    engine::LogInfo("<color=green>-Debug- 饼跳</color>");
    if (part) {
        engine::Transform* tf = part->transform();
        // A part still flying in lands first, so its landing is counted before it is used up.
        engine::Tweens::Complete(tf);
        engine::Transform* table = pizzaTransform.get();
        engine::Vector3 des = table ? table->position() : transform()->position();
        const PutMotionData& m = inputMotionData;
        engine::Tween move = m.useJump ? engine::Tweens::Jump(tf, des, m.jumpPower, 1, m.jumpTime)
                                       : engine::Tweens::Move(tf, des, m.jumpTime);
        co_await move;
    }
    // Also reached without a part, so the cycle goes on and StartWork deals with the missing
    // object.
    hasJumpOnTable_ = true;
    engine::LogInfo("<color=green>-Debug- 跳完了</color>");
}

void PackageProducer::Reflect(engine::Reflector& r) {
    Producer::Reflect(r);
    r.Field("inputMotionData", inputMotionData);
    r.Field("pizzaTransform", pizzaTransform);
    r.Field("outputMotionData", outputMotionData);
    r.Field("timelineTime", timelineTime);
    r.Field("universalAnimator", universalAnimator);
    r.Field("workerSleepParticle", workerSleepParticle);
    r.Field("inputEmptyParticle", inputEmptyParticle);
    r.Field("waitTimeAtInputArea", waitTimeAtInputArea);
}
