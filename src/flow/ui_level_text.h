// UILevelText: a panel text that names the level being played. The shared
// interface scene serves every level, so a text that belongs to one level
// (a title, a line on the win panel) lists its wording per LEVEL ID; when the
// object is enabled the Text beside it takes the wording of the current
// level, or keeps the scene's own text for a level the list does not name.
#pragma once
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

class UILevelText : public engine::Component {
    ENGINE_COMPONENT(UILevelText)

    struct LevelWording {
        int levelID = 0;
        std::string text;

        void Reflect(engine::Reflector& r) {
            r.Field("levelID", levelID);
            r.Field("text", text);
        }
    };

    // Settings.
    std::vector<LevelWording> texts;

    void Awake() override;
    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;

private:
    std::string sceneText_;  // the scene's own wording, for levels not listed
};
