// UIBasePanel: the base of the game's panels (and the debug panels). A panel
// is a component on an always-active object; what it shows lies under
// m_uiRoot, which it hides when it is created and shows or hides on the
// state events it registers for when it starts.
//
// Show and Hide are event handlers of the bus (they take the event and
// return true); the overloads without an event are for code that closes a
// panel itself. Either way the hook (OnShowed / OnHided) runs after the
// root's visibility changed, also when m_uiRoot is missing: then a warning
// line replaces the change, so a half-authored panel still runs its hooks.
#pragma once
#include <functional>

#include "flow/i_event.h"
#include "platform/engine.h"
#include "platform/ui/button.h"

class UIBasePanel : public engine::Component {
public:
    static constexpr const char* StaticTypeName() { return "UIBasePanel"; }

    engine::Ref<engine::GameObject> m_uiRoot;  // the panel's visible content

    bool Show(IEvent& event) { return Show(&event); }
    bool Show() { return Show(nullptr); }
    bool Hide(IEvent& event) { return Hide(&event); }
    bool Hide() { return Hide(nullptr); }
    // Whether m_uiRoot is visible (false without one).
    bool IsShow() const;

    // Hides m_uiRoot.
    void Awake() override;
    // Registers the panel's state handlers, then connects its buttons.
    void Start() override;
    void Reflect(engine::Reflector& r) override;

protected:
    // `event` is the bus event that showed / hid the panel, or nullptr.
    virtual void OnShowed(IEvent* event) {}
    virtual void OnHided(IEvent* event) {}

    // Overridden by each panel: its handlers and its buttons.
    virtual void RegisterEvents() {}
    virtual void ConnectButtons() {}

    using Handler = bool (UIBasePanel::*)(IEvent&);
    static constexpr Handler kShow = &UIBasePanel::Show;
    static constexpr Handler kHide = &UIBasePanel::Hide;
    // Registers `handler` of this panel for `key`, owned by this panel's object.
    void Listen(EEventType key, Handler handler);
    // Calls `action` on clicks of `button`; a button not set in the scene is
    // an error line naming the field, and the other buttons still work.
    void Connect(const engine::Ref<engine::Button>& button, const char* field, std::function<void()> action);

private:
    bool Show(IEvent* event);
    bool Hide(IEvent* event);
};
