/*
 * Every frame turns the number of bought zones into camera settings, one list entry per count, so
 * the view follows purchases without being told of them.
 */
#include "upgrades/shop_view_distance.h"

#include <algorithm>

#include "platform/type_registry.h"
#include "player/camera_follow.h"
#include "upgrades/level_goal.h"

ENGINE_REGISTER_COMPONENT(ShopViewDistance);

namespace {

// Entry `bought` of `list`, its last past the end; 0 when empty.
float EntryFor(const std::vector<float>& list, int bought) {
    if (list.empty()) return 0.0f;
    // With entries {8, 10, 12}, 1 bought gives 10, and 5 bought is held to index 2, giving 12. An
    // empty list must have returned before this, as its upper bound would be -1.
    return list[static_cast<size_t>(std::clamp(bought, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

float ShopViewDistance::DistanceFor(int bought) const { return EntryFor(distances, bought); }

float ShopViewDistance::CornerPullBackFor(int bought) const { return EntryFor(cornerPullBacks, bought); }

void ShopViewDistance::Update() {
    if (!goal || !follow) return;
    const int bought = goal->BoughtCount();
    // DistanceFor answers 0 for an empty list, so without this test the camera would be set to
    // distance 0.
    if (!distances.empty()) follow->distance = DistanceFor(bought);
    if (!cornerPullBacks.empty()) follow->cornerPullBack = CornerPullBackFor(bought);
}

void ShopViewDistance::Reflect(engine::Reflector& r) {
    r.Field("goal", goal);
    r.Field("follow", follow);
    r.Field("distances", distances);
    r.Field("cornerPullBacks", cornerPullBacks);
}
