/*
 * Rewrites the label every frame from the level goal's current figures, so it needs no signal when
 * a zone is bought or money is earned.
 */
#include "upgrades/ui_level_goal_label.h"

#include "platform/engine.h"
#include "platform/ui/text.h"
#include "upgrades/level_goal.h"

ENGINE_REGISTER_COMPONENT(UILevelGoalLabel);

void UILevelGoalLabel::LateUpdate() {
    engine::Text* text = label.get();
    // The countdown runs only while no goal is held. It starts at 0, so the first frame searches
    // at once, and unscaled time keeps it going when game time is slowed or stopped.
    if (!goal_ && (lookAgainIn_ -= engine::Time::unscaledDeltaTime()) <= 0) {
        goal_ = engine::FindObjectOfType<LevelGoal>();
        lookAgainIn_ = 1.0f;
    }
    const LevelGoal* goal = goal_.get();
    if (!text || !goal) return;
    text->text = showEarned ? earnedPrefix + std::to_string(goal->EarnedMoney())
                            : boughtPrefix + std::to_string(goal->BoughtCount()) + "/" + std::to_string(goal->TotalCount());
}

void UILevelGoalLabel::Reflect(engine::Reflector& r) {
    r.Field("label", label);
    r.Field("showEarned", showEarned);
    r.Field("earnedPrefix", earnedPrefix);
    r.Field("boughtPrefix", boughtPrefix);
}
