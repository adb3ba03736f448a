// UIDebugInfo: the frame-rate display. Debug_Info events show it (first
// parameter true) or hide it (false). While shown it writes the run's
// average frame rate, frames since start-up over seconds since start-up,
// not the rate of the last frames.
#pragma once
#include "flow/ui_base_panel.h"
#include "platform/ui/text.h"

class UIDebugInfo final : public UIBasePanel {
    ENGINE_COMPONENT(UIDebugInfo)
public:
    engine::Ref<engine::Text> m_fpsTxt;
    float m_fps = 0.0f;  // the last value shown

    void Update() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;

private:
    bool OnDebugInfo(IEvent& event);
};
