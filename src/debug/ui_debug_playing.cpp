/*
 * Connects the debug buttons and toggles to the game in Start; after that the code runs from their
 * callbacks. Game state, coins and the frame-rate panel are reached through shared managers, and a
 * callback whose manager is absent does nothing. The screen and joystick switches act directly on
 * the cameras and the joystick found in the scene.
 */
#include "debug/ui_debug_playing.h"

#include "data/game_consts.h"
#include "data/game_saver.h"
#include "flow/event_manager.h"
#include "flow/game_controller.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "player/joy_stick.h"

ENGINE_REGISTER_COMPONENT(UIDebugPlaying);

namespace {

void ChangeState(EGameState state) {
    if (GameController* game = GameController::Instance()) game->ChangeState(state);
}

// Exact float comparison works because 0 and 1 are exactly representable and NextViewport returns
// these very values for the full screen.
bool IsFullScreen(const engine::Rect& r) { return r.x == 0 && r.y == 0 && r.width == 1 && r.height == 1; }

}  // namespace

void UIDebugPlaying::Reflect(engine::Reflector& r) {
    r.Field("m_winBtn", m_winBtn);
    r.Field("m_loseBtn", m_loseBtn);
    r.Field("m_addCoinBtn", m_addCoinBtn);
    r.Field("m_showInfoTog", m_showInfoTog);
    r.Field("m_screenScaleTog", m_screenScaleTog);
    r.Field("m_joystickTog", m_joystickTog);
    r.Field("m_screenW", m_screenW);
    r.Field("m_screenH", m_screenH);
}

void UIDebugPlaying::Start() {
    if (engine::Button* b = m_winBtn.get()) b->onClick.AddListener([] { ChangeState(EGameState::GameWin); });
    if (engine::Button* b = m_loseBtn.get()) b->onClick.AddListener([] { ChangeState(EGameState::GameLose); });
    if (engine::Button* b = m_addCoinBtn.get())
        b->onClick.AddListener([] {
            if (ObjItem* coin = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin)) coin->Add(kAddCoinAmount);
        });
    if (engine::Toggle* t = m_showInfoTog.get())
        t->onValueChanged.AddListener([](bool on) {
            if (EventManager* bus = EventManager::Instance()) bus->TriggerEvent(GameEvent(EEventType::Debug_Info, on));
        });
    // The listener holds a Ref, not a raw pointer, so a change after the panel is gone finds null
    // and is ignored.
    engine::Ref<UIDebugPlaying> self(this);
    if (engine::Toggle* t = m_screenScaleTog.get())
        t->onValueChanged.AddListener([self](bool) {
            if (UIDebugPlaying* panel = self.get()) panel->SwitchScreenScale();
        });
    if (engine::Toggle* t = m_joystickTog.get()) {
        t->onValueChanged.AddListener([](bool on) { SwitchJoystick(on); });
        // Start shows the joystick's present state here; without a joystick the toggle keeps the
        // state it had.
        if (JoyStick* stick = FindJoyStick()) t->setIsOn(stick->Initialized());
    }
}

engine::Rect UIDebugPlaying::NextViewport(const engine::Rect& current, float screenWidth, float screenHeight) const {
    if (!IsFullScreen(current)) return {0, 0, 1, 1};
    // On a 1080 by 1920 screen with 4:5 settings, h = 5 * 0.5625 / 4 = 0.703, so the band starts
    // at y = 0.148.
    const float h = m_screenH * (screenWidth / screenHeight) / m_screenW;
    return {0, (1 - h) * 0.5f, 1, h};
}

void UIDebugPlaying::SwitchScreenScale() {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // The toggle's own value plays no part: each camera flips according to its current rect, so
    // cameras that differ beforehand still differ afterwards.
    for (engine::Camera* camera : engine::Camera::allCameras()) camera->rect = NextViewport(camera->rect, w, h);
}

void UIDebugPlaying::SwitchJoystick(bool on) {
    JoyStick* stick = FindJoyStick();
    if (stick == nullptr) return;
    if (on) {
        // Back on: the object first, so the stick can show itself again.
        stick->gameObject()->SetActive(true);
        stick->Register();
    } else {
        // The reverse of switching on: callbacks are cancelled while the object is still active,
        // then it is deactivated.
        stick->Cancel();
        stick->gameObject()->SetActive(false);
    }
}

// Inactive objects must be included, or a joystick switched off here could not be found to switch
// it on again.
JoyStick* UIDebugPlaying::FindJoyStick() { return engine::FindObjectOfType<JoyStick>(true); }
