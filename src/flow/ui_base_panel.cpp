/*
 * Gives panels their visibility switch and their wiring. Awake hides the content, and Start calls
 * the derived panel's RegisterEvents and then ConnectButtons, which use Listen and Connect. From
 * then on bus events or direct calls reach Show and Hide, which switch the root and then run the
 * hook.
 */
#include "flow/ui_base_panel.h"

#include "flow/event_handle.h"
#include "flow/event_manager.h"
#include "foundation/debugger.h"

using KX::Debugger;

bool UIBasePanel::IsShow() const {
    const engine::GameObject* root = m_uiRoot.get();
    // activeSelf reads the root's own flag, so an inactive parent does not change the answer.
    return root != nullptr && root->activeSelf();
}

void UIBasePanel::Awake() {
    // Switches the root directly instead of calling Hide, so OnHided does not run at creation and
    // a missing root gives no warning yet.
    if (engine::GameObject* root = m_uiRoot.get()) root->SetActive(false);
}

void UIBasePanel::Start() {
    RegisterEvents();
    ConnectButtons();
}

void UIBasePanel::Reflect(engine::Reflector& r) {
    r.Field("m_uiRoot", m_uiRoot);
}

bool UIBasePanel::Show(IEvent* event) {
    if (engine::GameObject* root = m_uiRoot.get())
        root->SetActive(true);
    else
        Debugger::LogWarning("[Korvo] ui root is null!");
    OnShowed(event);
    return true;
}

bool UIBasePanel::Hide(IEvent* event) {
    if (engine::GameObject* root = m_uiRoot.get())
        root->SetActive(false);
    else
        Debugger::LogWarning("[UIBase] ui root is null!");
    OnHided(event);
    return true;
}

void UIBasePanel::Listen(EEventType key, Handler handler) {
    EventManager* bus = EventManager::Instance();
    if (bus == nullptr) return;  // shutting down
    bus->AddListener(key, EventHandle::Bind(this, handler), gameObject());
}

void UIBasePanel::Connect(const engine::Ref<engine::Button>& button, const char* field,
                          std::function<void()> action) {
    engine::Button* target = button.get();
    if (target == nullptr) {
        Debugger::LogError("[Korvo] {0} on '{1}': {2} is not set, the button does nothing", TypeName(),
                           name(), field);
        return;
    }
    // The action is added to those already there: connecting one button twice would run both
    // actions on each click.
    target->onClick.AddListener(std::move(action));
}
