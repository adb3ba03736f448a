// What the player works with on a level's floor, for tests that look at it
// through the camera: the stations in play, the zones for sale and the
// player, whether each mesh of them lies whole inside a screen box, and the
// shop grown stage by stage.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/counter_producer.h"
#include "customers/new_counter_producer.h"
#include "customers/waste_basket.h"
#include "floor/washing_machine.h"
#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_camera.h"
#include "staff/hr.h"
#include "upgrades/director.h"
#include "upgrades/level_goal.h"
#include "upgrades/unlock_area.h"

namespace test_support {

inline std::vector<engine::GameObject*> StationsInPlay() {
    std::vector<engine::GameObject*> out;
    const auto add = [&](auto list) {
        for (auto* c : list) out.push_back(c->gameObject());
    };
    add(engine::FindObjectsOfType<WashingMachine>());
    add(engine::FindObjectsOfType<CounterProducer>());
    add(engine::FindObjectsOfType<NewCounterProducer>());
    add(engine::FindObjectsOfType<HR>());
    add(engine::FindObjectsOfType<Director>());
    add(engine::FindObjectsOfType<WasteBasket>());
    add(engine::FindObjectsOfType<UnlockArea>());
    if (engine::GameObject* player = engine::GameObject::Find("Player")) out.push_back(player);
    return out;
}

// The first mesh corner of `station` that `view` (on a w x h screen) shows
// outside [x0, x1] x [y0, y1] (pixels, origin bottom-left), as "mesh at (x, y)";
// empty when every corner is inside.
inline std::string CornerOutside(engine::GameObject* station, const engine::RenderCamera& view, float w, float h,
                                 float x0, float y0, float x1, float y1) {
    std::vector<engine::MeshRenderer*> meshes;
    station->GetComponentsInChildren<engine::MeshRenderer>(meshes);
    for (engine::MeshRenderer* mesh : meshes) {
        const engine::Matrix4x4 m = mesh->MeshMatrix();
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
            const engine::Vector3 s = view.WorldToScreenPoint(m.MultiplyPoint3x4(corner), w, h);
            if (s.z > 0 && s.x >= x0 && s.x <= x1 && s.y >= y0 && s.y <= y1) continue;
            return mesh->gameObject()->name() + " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
        }
    }
    return {};
}

// Stage `stage` (1 and up) of the shop: the goal's stage-th zone, for sale
// by then, bought at no cost.
inline void BuyGoalZone(LevelGoal& goal, int stage) {
    UnlockArea* zone = goal.unlockAreas[static_cast<size_t>(stage - 1)].get();
    ASSERT_TRUE(zone && zone->gameObject()->activeInHierarchy()) << "zone " << stage << " is for sale by then";
    zone->RestGoldForUnlock = 0;
    zone->Unlock();
}

}  // namespace test_support
