// WashingMachine: takes landed dirty bundles from its input stack one at a
// time into the drum, washes for ProduceInterval seconds with a progress
// bar, then opens its door, shows an after-wash effect and sends a clean
// bundle to its output area. A full output pauses the wash with its
// progress kept. All machines of a scene share one level: a machine that
// registers after others catches up with the first one's level.
#pragma once
#include "floor/producer.h"
#include "floor/put_motion_data.h"

namespace engine {
class Animator;
class Image;
class MeshRenderer;
class Slider;
}

class WashingMachine : public Producer {
    ENGINE_COMPONENT(WashingMachine)

    // ---- settings
    PutMotionData inputMotionData;                  // input stack -> drum
    engine::Ref<engine::Transform> pizzaTransform;  // the drum point
    PutMotionData outputMotionData;                 // drum -> output area
    engine::Ref<engine::Slider> progressBar;        // value 0..1; hidden while idle
    engine::Ref<engine::GameObject> afterWashParticle;
    engine::Ref<engine::Animator> washingMachineAnimator;  // triggers "Open", "Close"
    engine::Ref<engine::MeshRenderer> WashObj_DEBUG;       // dirty-cloth display
    engine::Ref<engine::Image> WashSprite_DEBUG;           // dirty-cloth icon

    // ---- run-time flags
    bool IsWorking() const { return isWorking_; }
    // Washes finished since the machine started (for runs and tests).
    int WashedCount() const { return washedCount_; }
    bool HasStartedJump() const { return hasStartedJump_; }
    bool HasJumpOnTable() const { return hasJumpOnTable_; }
    engine::GameObject* ConsumeGo() const { return consumeGo_.get(); }

    void Start() override;
    void Update() override;  // the production loop
    void InitProperties() override;
    void Reflect(engine::Reflector& r) override;

private:
    int washedCount_ = 0;

    void PutOutCleanBundle();
    void OnCleanBundleLanded(engine::GameObject* bundle);
    void PlayAfterWash();
    void ApplyAlternativeAppearance();

    bool hasStartedJump_ = false;
    bool hasJumpOnTable_ = false;
    bool isWorking_ = false;
    engine::Ref<engine::GameObject> consumeGo_;
};
