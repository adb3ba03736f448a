/*
 * Steps the loading screen through its states, one per frame on opening, and on closing waits in
 * StartOut until the bar is full.
 */
#include "flow/change_scene_loading.h"

ENGINE_REGISTER_COMPONENT(ChangeSceneLoading);

void ChangeSceneLoading::Awake() { SetSliderValue(0); }

void ChangeSceneLoading::SetSliderValue(float value) {
    // Recorded before the bar is checked, so the history grows even without one.
    m_barHistory.push_back(value);
    if (m_loadSlider) m_loadSlider->setValue(value);
}

void ChangeSceneLoading::Update() {
    switch (m_loadingSceneState) {
        case ELoadingSceneState::StartIn: m_loadingSceneState = ELoadingSceneState::InFinish; break;
        case ELoadingSceneState::InFinish: m_loadingSceneState = ELoadingSceneState::Stay; break;
        case ELoadingSceneState::StartOut:
            if (!m_loadSlider || m_loadSlider->value() >= 1.0f) m_loadingSceneState = ELoadingSceneState::OutFinish;
            break;
        default: break;
    }
}
