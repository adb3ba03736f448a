/*
 * Ties the panel's visibility to the Debug_Info event and rewrites the label on each update while
 * the panel is shown. Both counters come from the engine, so hiding the panel loses nothing from
 * the average.
 */
#include "debug/ui_debug_info.h"

#include "foundation/float_chars.h"

ENGINE_REGISTER_COMPONENT(UIDebugInfo);

void UIDebugInfo::Reflect(engine::Reflector& r) {
    UIBasePanel::Reflect(r);
    r.Field("m_fpsTxt", m_fpsTxt);
    r.Field("m_fps", m_fps);
}

void UIDebugInfo::RegisterEvents() {
    Listen(EEventType::Debug_Info, static_cast<Handler>(&UIDebugInfo::OnDebugInfo));
}

bool UIDebugInfo::OnDebugInfo(IEvent& event) {
    if (EventParam<bool>(event.GetParam1()))
        Show(event);
    else
        Hide(event);
    return true;
}

void UIDebugInfo::Update() {
    if (!IsShow()) return;
    const double seconds = engine::Time::realtimeSinceStartup();
    if (seconds <= 0.0) return;  // no time has passed yet
    // The division runs in double and is narrowed afterwards: 1800 frames in 30 seconds give 60.
    m_fps = static_cast<float>(static_cast<double>(engine::Time::frameCount()) / seconds);
    if (engine::Text* text = m_fpsTxt.get()) text->text = KX::Shortest(m_fps);
}
