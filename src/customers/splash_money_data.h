// SplashMoneyData: how a pick-up counter throws out its payment: one cash
// bundle every splashInterval seconds, launched sideways (world right) with
// a speed from [miniOffsetX, maxOffsetX] and backwards (world -Z) with one
// from [miniOffsetZ, maxOffsetZ], both ranges with their ends included.
// A truck reads bundleCount (bundles per box) and splashInterval only; the
// stack points, splashTime and ease are carried for scenes that set them.
#pragma once
#include <vector>

#include "platform/reflect.h"
#include "platform/ref_type.h"
#include "platform/transform.h"
#include "platform/tween/ease.h"

struct SplashMoneyData {
    int bundleCount = 5;
    float splashInterval = 0.0f;
    std::vector<engine::Ref<engine::Transform>> moneyStackList;
    int StackPositionPointer = 0;
    float splashTime = 0.0f;
    engine::Ease ease = engine::Ease::Linear;
    float miniOffsetX = 0.0f;
    float maxOffsetX = 0.0f;
    float miniOffsetZ = 0.0f;
    float maxOffsetZ = 0.0f;

    float SplashInterval() const { return splashInterval; }
    int StackItemsCount() const { return static_cast<int>(moneyStackList.size()); }
    float GetRandomOffsetX() const;
    float GetRandomOffsetZ() const;

    void Reflect(engine::Reflector& r);
};
