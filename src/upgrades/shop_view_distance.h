// ShopViewDistance: pulls the following camera back as the shop grows, so
// that the stations in play stay on a phone's screen. Entry i of
// `distances` is the camera distance once i of the level goal's zones are
// bought (past the end: the last entry); the camera eases there itself.
// Without a goal, a camera or any entry it leaves the camera alone.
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

    // The distance for `bought` zones; 0 without entries.
    float DistanceFor(int bought) const;

    void Update() override;
    void Reflect(engine::Reflector& r) override;
};
