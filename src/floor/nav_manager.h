// NavManager: the two engine-wide path-finding settings of a level.
#pragma once
#include "platform/component.h"

class NavManager : public engine::Component {
    ENGINE_COMPONENT(NavManager)

    float avoidancePredictionTime = 0.01f;   // seconds
    int pathfindingIterationsPerFrame = 500;

    void Reflect(engine::Reflector& r) override;
};
