// TweenSystem: the World's tweens. Advances them in the frame's tween phase
// (after routines, before LateUpdate), on game time (deltaTime, so timeScale
// applies) or, for tweens set to ignore it, on unscaled time.
#pragma once
#include "platform/tween/tween_manager.h"
#include "platform/world.h"

namespace engine {

class TweenSystem final : public WorldSystem {
public:
    void OnPhase(FramePhase phase, World& world) override;
    TweenManager& manager() { return manager_; }

    // The current World's tweens, or nullptr (with an error line) when no World runs.
    static TweenManager* Current();

private:
    TweenManager manager_;
};

}  // namespace engine
