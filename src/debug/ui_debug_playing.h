// UIDebugPlaying: the cheats and switches of the debug panel. Win and lose
// end the level at once; +1000 adds to the coin item of the player record
// directly (not through the floor's money); the toggles show the frame rate
// (a Debug_Info event for UIDebugInfo), switch every camera between the full
// screen and a centred m_screenW:m_screenH band, and switch the on-screen
// joystick off (its callbacks cancelled, its object deactivated) and on.
#pragma once
#include <cstdint>

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

class JoyStick;

class UIDebugPlaying final : public engine::Component {
    ENGINE_COMPONENT(UIDebugPlaying)
public:
    static constexpr int32_t kAddCoinAmount = 1000;

    engine::Ref<engine::Button> m_winBtn;
    engine::Ref<engine::Button> m_loseBtn;
    engine::Ref<engine::Button> m_addCoinBtn;
    engine::Ref<engine::Toggle> m_showInfoTog;
    engine::Ref<engine::Toggle> m_screenScaleTog;
    engine::Ref<engine::Toggle> m_joystickTog;
    float m_screenW = 4.0f;
    float m_screenH = 5.0f;

    // Wires the buttons and toggles, then sets the joystick toggle to the
    // joystick's state.
    void Start() override;
    void Reflect(engine::Reflector& r) override;

    // The viewport a camera gets from the screen-scale toggle: the band
    // (0, (1 - h) / 2, 1, h), h = m_screenH * width / height / m_screenW,
    // from the full screen, and the full screen from anything else.
    engine::Rect NextViewport(const engine::Rect& current, float screenWidth, float screenHeight) const;

private:
    void SwitchScreenScale();
    static void SwitchJoystick(bool on);
    // The joystick of the loaded scenes, active or not; nullptr without one.
    static JoyStick* FindJoyStick();
};
