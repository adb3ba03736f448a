// PackageProducer: the packing table. Parts delivered to its input wait
// waitTimeAtInputArea seconds (counted from the first frame they were
// waiting with room in the output); then the top part jumps onto the table,
// the worker figure starts working in the frame after it arrives, the part
// is used up, and one ProduceInterval later a box is put out (see
// factory_output.h). The timer carries its excess into the next box; a full
// output pauses it. The figure sleeps under its effect whenever it is not
// working; the input-empty effect shows while nothing waits and there is
// room for a box.
//
// ExpressionOutputCount here is the box in preparation (0 or 1); it hides
// the base member, whose output reservations IsOutputAreaFull still tests.
#pragma once
#include "floor/producer.h"
#include "floor/put_motion_data.h"
#include "platform/anim/timeline_player.h"
#include "player/universal_animator.h"

class PackageProducer : public Producer {
    ENGINE_COMPONENT(PackageProducer)

    // ---- settings
    PutMotionData inputMotionData;                  // input stack -> table
    engine::Ref<engine::Transform> pizzaTransform;  // the table point
    PutMotionData outputMotionData;                 // flight to a column place
    float timelineTime = 0.0f;
    engine::Ref<UniversalAnimator> universalAnimator;  // the figure
    engine::Ref<engine::GameObject> workerSleepParticle;
    engine::Ref<engine::GameObject> inputEmptyParticle;
    float waitTimeAtInputArea = 0.0f;

    // ---- run-time state
    int ExpressionOutputCount() const { return boxesInPreparation_; }
    bool IsWorking() const { return isWorking_; }
    bool HasJumpOnTable() const { return hasJumpOnTable_; }
    bool HasStartedJump() const { return hasStartedJump_; }
    bool HasInput() const { return hasInput_; }
    engine::GameObject* ConsumeGo() const { return consumeGo_.get(); }
    // Boxes made so far (whoever took them since).
    long long BoxesMade() const { return boxesMade_; }
    engine::TimelinePlayer* TimelinePlayer() const { return timelinePlayer_.get(); }

    void Start() override;
    void Update() override;
    void InitProperties() override;
    void Produce() override {}
    void Reflect(engine::Reflector& r) override;

private:
    void CheckInput();
    void ProductionStep();
    void StartWork();
    engine::Routine JumpOnTable(engine::Ref<engine::GameObject> part);

    int boxesInPreparation_ = 0;
    bool isWorking_ = false;
    bool hasJumpOnTable_ = false;
    bool hasStartedJump_ = false;
    bool hasInput_ = false;
    long long boxesMade_ = 0;
    engine::Ref<engine::GameObject> consumeGo_;
    engine::Ref<engine::TimelinePlayer> timelinePlayer_;
};
