// The real "GameUI" with its debug menu, by itself or after a whole start-up
// from the first scene (a level with its joystick behind it).
#pragma once
#include <string>

#include "flow/panel_fixture.h"
#include "platform/game_object.h"

namespace debug_test {

class DebugTest : public panel_test::PanelTest {
protected:
    // The debug panel open (the button tapped unless it already is) in the
    // prepare state; the panel's parts have started.
    void OpenDebugPanel() {
        if (!DebugPanelOpen()) ASSERT_NO_FATAL_FAILURE(Tap("debugBtn"));
        ASSERT_TRUE(DebugPanelOpen());
        Step();
    }
    static engine::GameObject* DebugPanel() {
        engine::GameObject* ui = engine::GameObject::Find("UIRoot");
        engine::Transform* t = ui ? ui->transform()->Find("DebugMenu/Root/DebugPanel") : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static bool DebugPanelOpen() { return DebugPanel() && DebugPanel()->activeInHierarchy(); }
};

}  // namespace debug_test
