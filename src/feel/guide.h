// Guide: shows a new player what to do next. Every frame it reads the floor
// (ReadGuideView), picks the next target (ChooseGuideTarget) and draws on the
// screen overlay a bouncing arrow over that target; when the target is off
// the screen (or so near a side that the arrow and the station's sign would
// be cut), an arrow beside the player's feet points the way instead. Over a
// washing machine's pads the arrow hovers low, under the stations up the
// screen. A player standing still while work waits on the floor brings it
// back (GuideFade's stall).
// GuideFade decides when it shows. Nothing is drawn before play begins (in
// a level entered through start-up) or without a camera.
//
// One per level scene, on an object of its own.
#pragma once
#include "feel/guide_fade.h"
#include "feel/guide_memory.h"
#include "feel/guide_target.h"
#include "platform/engine.h"

class Guide : public engine::Component {
    ENGINE_COMPONENT(Guide)

    // Settings.
    float arriveDistance = 1.6f;  // metres (flat) from a target that count as reaching it
    float arrowHeight = 4.0f;     // metres above the target where the arrow's tip hovers: over the stations' signs

    // The arrow drawn this frame: where (None when nothing is drawn), its tip
    // in screen pixels and the unit direction it points in (y up).
    struct Arrow {
        enum class Place { None, AtTarget, AtFeet } place = Place::None;
        engine::Vector2 tip{}, direction{};
    };

    const GuideTarget& Target() const { return target_; }
    const GuideFade& Fade() const { return fade_; }
    GuideFade& Fade() { return fade_; }
    const Arrow& DrawnArrow() const { return arrow_; }

    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Place(const GuideView& floor);
    void Draw() const;

    GuideBuySources buys_;
    GuideView view_;  // this frame's floor, kept so its lists keep their storage
    GuideTarget target_;
    GuideFade fade_;
    GuideMemory memory_;  // the steps learned, kept with the level's shop
    bool reached_ = false;  // the player stands at the current target (counted once)
    engine::Vector3 lastPlayer_{};
    Arrow arrow_;
};
