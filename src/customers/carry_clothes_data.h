// CarryClothesData: what customers bring: the dirty-cloth template, the
// spacing of their carried stack, and a range of bundle counts per carry
// level (nowLevel indexes carryCountDatas).
#pragma once
#include <vector>

#include "customers/carry_count_data.h"
#include "platform/game_object.h"
#include "platform/reflect.h"

struct MaterialData;

struct CarryClothesData {
    engine::Ref<engine::GameObject> clothModel;  // inactive template; copies are activated
    float clothInterval = 0.0f;
    std::vector<CarryCountData> carryCountDatas;
    int nowLevel = 0;

    engine::GameObject* ClothModel() const { return clothModel.get(); }
    float ClothInterval() const { return clothInterval; }
    // Bounds of the current level; 0 (with an error line) when nowLevel names no level.
    int MinCarryCount() const;
    int MaxCarryCount() const;
    // Uniform in [MinCarryCount, MaxCarryCount], both ends included.
    int GetRandomCarryCount() const;
    // Next carry level; at the last one logs "已经升到满级了" and returns false.
    bool LevelUp();

    void SwitchClothModel_DEBUG(engine::GameObject* model) { clothModel = model; }
    // The mesh of the template's first grandchild (child 0 of child 0) takes `material`.
    void SwitchClothMaterial_DEBUG(const MaterialData& material) const;

    void Reflect(engine::Reflector& r) {
        r.Field("clothModel", clothModel);
        r.Field("clothInterval", clothInterval);
        r.Field("carryCountDatas", carryCountDatas);
        r.Field("nowLevel", nowLevel);
    }

private:
    const CarryCountData* Level() const;
};
