// UILevelGoalLabel: a label of the game interface that shows the level
// goal of the loaded level: the zones bought of all ("3/9", after
// `boughtPrefix`) on the playing
// panel, or with `showEarned` the money the level earned on the win panel.
// It looks the goal up once a second until it has one (the interface
// outlives the levels) and leaves the label as set in the scene meanwhile.
#pragma once
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace engine {
class Text;
}
class LevelGoal;

class UILevelGoalLabel : public engine::Component {
    ENGINE_COMPONENT(UILevelGoalLabel)

    engine::Ref<engine::Text> label;
    bool showEarned = false;
    std::string earnedPrefix = "You earned ";
    std::string boughtPrefix;  // before the count, saying what is counted ("Zones ")

    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<LevelGoal> goal_;
    float lookAgainIn_ = 0.0f;
};
