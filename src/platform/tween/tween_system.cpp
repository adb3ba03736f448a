/*
 * Steps the World's tweens once a frame, in the tween phase only, passing both scaled and unscaled
 * time so that a tween can follow either, and finds the current World's manager for callers.
 */
#include "platform/tween/tween_system.h"

#include "platform/log.h"

namespace engine {

void TweenSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Tweens) return;
    const TimeState& t = world.time();
    manager_.Update(t.deltaTime, t.unscaledDeltaTime);
}

TweenManager* TweenSystem::Current() {
    World* w = World::Current();
    if (!w) {
        LogError("Tweens: no World is running (create one before starting tweens)");
        return nullptr;
    }
    return &w->GetSystem<TweenSystem>().manager();
}

}  // namespace engine
