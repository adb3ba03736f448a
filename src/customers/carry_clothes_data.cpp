/*
 * Answers how many bundles a customer brings at the current carry level, and moves that level up.
 * The count methods go through Level, which checks nowLevel against the table, so a bad level
 * yields 0 bundles and a log line instead of an out-of-range read. SwitchClothMaterial_DEBUG
 * stands apart and changes the look of the template.
 */
#include "customers/carry_clothes_data.h"

#include <string>

#include "floor/material_data.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/world.h"

const CarryCountData* CarryClothesData::Level() const {
    // With 3 levels, 0 to 2 are valid, while -1 or 3 falls through to the error. The pointer leads
    // into the vector, so it must not be kept across a change of the table.
    if (nowLevel >= 0 && nowLevel < static_cast<int>(carryCountDatas.size())) return &carryCountDatas[nowLevel];
    engine::LogError("CarryClothesData: carry level " + std::to_string(nowLevel) + " is not in the table of " +
                     std::to_string(carryCountDatas.size()) + " levels; customers bring nothing");
    return nullptr;
}

int CarryClothesData::MinCarryCount() const {
    const CarryCountData* l = Level();
    return l ? l->minCarryCount : 0;
}

int CarryClothesData::MaxCarryCount() const {
    const CarryCountData* l = Level();
    return l ? l->maxCarryCount : 0;
}

int CarryClothesData::GetRandomCarryCount() const {
    const CarryCountData* l = Level();
    if (!l) return 0;
    int lo = l->minCarryCount;
    int hi = l->maxCarryCount;
    if (hi <= lo) return lo;  // a reversed range gives its lower bound
    // Both ends included, without the overflow of hi + 1 at the int limit.
    return engine::Random::RangeInclusive(lo, hi);
}

bool CarryClothesData::LevelUp() {
    // With 3 levels, level 1 becomes 2 and returns true; at 2 the level stays put.
    if (nowLevel + 1 < static_cast<int>(carryCountDatas.size())) {
        ++nowLevel;
        return true;
    }
    engine::LogError("已经升到满级了");
    return false;
}

void CarryClothesData::SwitchClothMaterial_DEBUG(const MaterialData& material) const {
    engine::GameObject* model = clothModel.get();
    if (!model || model->transform()->childCount() < 1) return;
    engine::Transform* child = model->transform()->GetChild(0);
    if (child->childCount() < 1) return;
    material.ApplyTo(child->GetChild(0)->GetComponent<engine::MeshRenderer>());
}
