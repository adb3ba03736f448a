// ChangeSceneLoading: the loading screen's state machine and progress bar.
// Opening takes two frames; closing completes in the frame after the bar
// reaches 1 (or at once when there is no bar).
#pragma once
#include "platform/engine.h"
#include "platform/ui/slider.h"

enum class ELoadingSceneState {
    None = 0,
    StartIn = 1,
    In = 2,
    InFinish = 3,
    Stay = 4,
    StartOut = 5,
    Outing = 6,
    OutFinish = 7,
};

class ChangeSceneLoading : public engine::Component {
    ENGINE_COMPONENT(ChangeSceneLoading)

    engine::Ref<engine::Slider> m_loadSlider;  // may be absent
    ELoadingSceneState m_loadingSceneState = ELoadingSceneState::None;

    void Reflect(engine::Reflector& r) override { r.Field("m_loadSlider", m_loadSlider); }
    void Awake() override;
    void Update() override;

    void StartIn() { m_loadingSceneState = ELoadingSceneState::StartIn; }
    void StartOut() { m_loadingSceneState = ELoadingSceneState::StartOut; }
    void SetSliderValue(float value);
    // The values the bar was set to, in order (for tests and tools).
    const std::vector<float>& barHistory() const { return m_barHistory; }

private:
    std::vector<float> m_barHistory;
};
