/*
 * Each frame turns the number of bought zones into a camera distance, so a purchase takes effect
 * without any event between the goal and the camera.
 */
#include "upgrades/shop_view_distance.h"

#include <algorithm>

#include "platform/type_registry.h"
#include "player/camera_follow.h"
#include "upgrades/level_goal.h"

ENGINE_REGISTER_COMPONENT(ShopViewDistance);

float ShopViewDistance::DistanceFor(int bought) const {
    if (distances.empty()) return 0.0f;
    // With distances 10, 12 and 15, five bought zones clamp to index 2 and give 15.
    return distances[static_cast<size_t>(std::clamp(bought, 0, static_cast<int>(distances.size()) - 1))];
}

void ShopViewDistance::Update() {
    if (!goal || !follow || distances.empty()) return;
    follow->distance = DistanceFor(goal->BoughtCount());
}

void ShopViewDistance::Reflect(engine::Reflector& r) {
    r.Field("goal", goal);
    r.Field("follow", follow);
    r.Field("distances", distances);
}
