/*
 * Repeats one cycle in Update: start the machine's animation, let the timer reach the interval,
 * make a part, rewind. isWorking_ marks a running cycle, so the start-up steps happen once per
 * part. Counting and placing the part are left to PutOutFactoryItem.
 */
#include "factory/parts_producer.h"

#include "factory/factory_output.h"
#include "factory/factory_station.h"
#include "platform/anim/timeline_player.h"
#include "platform/reflect.h"
#include "platform/tween/tween_animation.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(PartsProducer);

void PartsProducer::InitProperties() {
    Producer::InitProperties();
    SetProducerType(EProducerType::Part);
    SetInputItemType(ECollectableItemType::_NULL);
    SetOutputItemType(ECollectableItemType::Parts);
    WireArea(outputArea.get(), this, ECollectableItemType::Parts);
}

void PartsProducer::Start() {
    DataCheck();
    InitProperties();
    timelinePlayer_ = GetComponentInChildren<engine::TimelinePlayer>(true);
    RefreshOutputAreaText();
    RegisterFactoryProducer(this, &ProducerManager::PartsProducersList);
}

void PartsProducer::Update() {
    // When the part just made fills the area, the next update stops here with the timeline still
    // paused at 0.
    if (IsOutputAreaFull()) return;
    if (!isWorking_) {
        isWorking_ = true;
        if (engine::TimelinePlayer* tl = timelinePlayer_.get()) {
            tl->Play();
            // A 6 second timeline with a 3 second interval plays at speed 2.
            tl->SetSpeed(timelineTime / ProduceInterval());
        }
        if (engine::TweenAnimation* a = cycleAnimation.get()) a->Restart();
    }
    SetPassTime(PassTime() + engine::Time::deltaTime());
    if (PassTime() < ProduceInterval()) return;
    // Excess is dropped: with an interval of 2, a timer at 2.3 restarts at 0, not 0.3.
    SetPassTime(0.0f);
    Produce();
    if (engine::TimelinePlayer* tl = timelinePlayer_.get()) {
        tl->setTime(0.0f);
        tl->Pause();
    }
    isWorking_ = false;
}

void PartsProducer::Produce() {
    // A null result means that no item was made, so it is not counted.
    if (PutOutFactoryItem(*this, outputMotionData)) partsMade_ += 1;
}

void PartsProducer::Reflect(engine::Reflector& r) {
    Producer::Reflect(r);
    r.Field("outputMotionData", outputMotionData);
    r.Field("timelineTime", timelineTime);
    r.Field("cycleAnimation", cycleAnimation);
}
