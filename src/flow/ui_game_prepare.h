// UIGamePrepare: the panel before play. Shown on Game_Prepare, hidden on the
// other state events (not on System_Shop: it stays under the shop panel).
// Start begins play; Shop opens the shop (its button is off in the scene
// until the shop sells something); the sound toggle switches every sound and
// the music, kept in the player record (the playing panel has one too). The panel's set-up applies
// the record's setting and starts the music. Once more than one level is
// reached, the level button takes the player to the next of them (its label
// names it).
#pragma once
#include "flow/ui_base_panel.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

class UIGamePrepare final : public UIBasePanel {
    ENGINE_COMPONENT(UIGamePrepare)
public:
    engine::Ref<engine::Button> m_startBtn;
    engine::Ref<engine::Button> m_shopBtn;
    engine::Ref<engine::Toggle> m_soundToggle;
    engine::Ref<engine::Button> m_levelBtn;
    engine::Ref<engine::Text> m_levelLabel;

    void Reflect(engine::Reflector& r) override;

protected:
    void RegisterEvents() override;
    void ConnectButtons() override;
    void OnShowed(IEvent* event) override;

private:
    void ShowLevelButton();
};
