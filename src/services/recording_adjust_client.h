// Adjust client of this build: records every call in AnalyticsLog. No scene
// carries the service's own component, so the adapter always starts it.
#pragma once
#include "services/adjust_client.h"

class RecordingAdjustClient final : public AdjustClient {
public:
    bool SceneComponentStartsItself() override { return false; }
    void Start(const AdjustConfig& config) override;
};
