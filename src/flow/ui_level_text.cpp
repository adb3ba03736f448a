/*
 * Chooses a text's wording for the current level each time the object is enabled, starting from
 * the wording saved in Awake.
 */
#include "flow/ui_level_text.h"

#include "flow/game_level_manager.h"
#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(UILevelText);

void UILevelText::Awake() {
    // Must be saved before OnEnable first overwrites the text.
    if (auto* t = GetComponent<engine::Text>()) sceneText_ = t->text;
}

void UILevelText::OnEnable() {
    auto* t = GetComponent<engine::Text>();
    if (!t) return;
    // Found, not made: a panel must not create the level manager.
    const GameLevelManager* levels = engine::FindObjectOfType<GameLevelManager>(true);
    // Without a manager or a current level the id is 0, which an entry with levelID 0 would match.
    const int id = levels && levels->m_currentLevel ? levels->m_currentLevel->ID : 0;
    // Restored first, so wording from an earlier level does not remain. The loop does not stop at
    // a match: of two entries for one level, the later wins.
    t->text = sceneText_;
    for (const LevelWording& w : texts)
        if (w.levelID == id) t->text = w.text;
}

void UILevelText::Reflect(engine::Reflector& r) { r.Field("texts", texts); }
