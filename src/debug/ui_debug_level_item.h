// UIDebugLevelItem: one button of the debug level list. A tap makes its level
// the player record's current level, so a save after it keeps the choice,
// and then loads that level.
#pragma once
#include <cstdint>

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class UIDebugLevelItem final : public engine::Component {
    ENGINE_COMPONENT(UIDebugLevelItem)
public:
    engine::Ref<engine::Button> m_btn;
    engine::Ref<engine::Text> m_txt;
    int32_t m_levelid = 0;

    void Start() override;
    void Reflect(engine::Reflector& r) override;
};
