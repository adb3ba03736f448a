/*
 * Turns a tap on a list entry into a level change, using the id that UIDebugLevel wrote into the
 * component.
 */
#include "debug/ui_debug_level_item.h"

#include "data/game_saver.h"
#include "flow/game_level_manager.h"

ENGINE_REGISTER_COMPONENT(UIDebugLevelItem);

void UIDebugLevelItem::Reflect(engine::Reflector& r) {
    r.Field("m_btn", m_btn);
    r.Field("m_txt", m_txt);
    r.Field("m_levelid", m_levelid);
}

void UIDebugLevelItem::Start() {
    engine::Button* button = m_btn.get();
    if (button == nullptr) return;
    engine::Ref<UIDebugLevelItem> self(this);
    button->onClick.AddListener([self] {
        UIDebugLevelItem* item = self.get();
        if (item == nullptr) return;
        // The id is read at the tap, not when the listener is added, and the record is updated
        // before the load starts.
        GameSaver::Instance().Record().levels.currentLevelID = item->m_levelid;
        if (GameLevelManager* levels = GameLevelManager::Instance()) levels->LoadLevel(item->m_levelid);
    });
}
