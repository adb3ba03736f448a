// UIDebug: the testers' debug menu. Its root (the debug button, and the
// panel it opens) is shown in the prepare state only and hidden by every
// other state event; the button opens and closes the panel, which starts
// closed. The panel's contents are UIDebugPlaying and UIDebugLevel.
#pragma once
#include "flow/ui_base_panel.h"

class UIDebug final : public UIBasePanel {
    ENGINE_COMPONENT(UIDebug)
public:
    engine::Ref<engine::GameObject> m_debugPanel;
    engine::Ref<engine::Button> m_debugBtn;

    // The panel's handlers and button, then the panel closed.
    void Start() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
};
