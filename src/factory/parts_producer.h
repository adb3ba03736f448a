// PartsProducer: the first station of the factory chain. It has no input:
// every ProduceInterval seconds it makes one part into its output area
// (see factory_output.h), until the area is full. A full output holds the
// timer where it is; finishing a cycle resets the timer to 0, so a long
// frame never carries time into the next part.
//
// While a cycle runs, the machine's timeline plays at timelineTime /
// ProduceInterval (one pass per part) and cycleAnimation restarts with each
// cycle; both are decoration.
#pragma once
#include "floor/producer.h"
#include "floor/put_motion_data.h"
#include "platform/anim/timeline_player.h"
#include "platform/tween/tween_animation.h"

class PartsProducer : public Producer {
    ENGINE_COMPONENT(PartsProducer)

    // ---- settings
    PutMotionData outputMotionData;  // flight to a column place
    float timelineTime = 0.0f;       // the timeline's length at speed 1
    engine::Ref<engine::TweenAnimation> cycleAnimation;

    engine::TimelinePlayer* TimelinePlayer() const { return timelinePlayer_.get(); }
    bool IsWorking() const { return isWorking_; }
    // Parts made so far (whoever took them since).
    long long PartsMade() const { return partsMade_; }

    void Start() override;
    void Update() override;
    void InitProperties() override;
    void Produce() override;  // one part, at once
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::TimelinePlayer> timelinePlayer_;
    bool isWorking_ = false;
    long long partsMade_ = 0;
};
