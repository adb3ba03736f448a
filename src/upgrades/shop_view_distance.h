// ShopViewDistance: pulls the following camera back as the shop grows, so
// that the stations in play stay on a phone's screen. Entry i of
// `distances` is the camera distance once i of the level goal's zones are
// bought (past the end: the last entry); the camera eases there itself.
// `cornerPullBacks` sets the camera's cornerPullBack the same way: a shop
// grown to its side walls keeps its far side in view from a back corner.
// Without a goal, a camera or any entry (of a list) it leaves the camera
// (that setting) alone.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

class CameraFollow;
class LevelGoal;

class ShopViewDistance : public engine::Component {
    ENGINE_COMPONENT(ShopViewDistance)

    engine::Ref<LevelGoal> goal;
    engine::Ref<CameraFollow> follow;
    std::vector<float> distances;
    std::vector<float> cornerPullBacks;

    // The distance and the corner pull-back for `bought` zones; 0 without entries.
    float DistanceFor(int bought) const;
    float CornerPullBackFor(int bought) const;

    void Update() override;
    void Reflect(engine::Reflector& r) override;
};
