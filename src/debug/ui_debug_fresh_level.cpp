#include "debug/ui_debug_fresh_level.h"

#include "flow/game_level_manager.h"
#include "staff/shop_progress.h"

ENGINE_REGISTER_COMPONENT(UIDebugFreshLevel);

void UIDebugFreshLevel::Reflect(engine::Reflector& r) { r.Field("m_freshBtn", m_freshBtn); }

void UIDebugFreshLevel::Start() {
    if (engine::Button* button = m_freshBtn.get())
        button->onClick.AddListener([] {
            // The level's keeper forgets and stops writing, or the frames before the reload would save it again.
            if (ShopProgress* progress = engine::FindObjectOfType<ShopProgress>()) progress->Forget();
            if (GameLevelManager* levels = GameLevelManager::Instance()) levels->LoadCurrentLevel();
        });
}
