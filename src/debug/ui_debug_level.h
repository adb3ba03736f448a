// UIDebugLevel: the debug panel's level list. When it starts it shows the
// current level's name and replaces the children of m_levelParent with one
// copy of m_levelItem per row of the LEVEL table, in table order, each
// labelled with the level's NAME. The model is an inactive template; the
// copies are activated and stacked downwards from its place.
#pragma once
#include "platform/engine.h"
#include "platform/ui/text.h"

class UIDebugLevelItem;

class UIDebugLevel final : public engine::Component {
    ENGINE_COMPONENT(UIDebugLevel)
public:
    static constexpr float kItemGap = 24.0f;  // canvas units between two buttons

    engine::Ref<engine::GameObject> m_levelParent;
    engine::Ref<UIDebugLevelItem> m_levelItem;
    engine::Ref<engine::Text> m_curLevelName;

    void Start() override;
    void Reflect(engine::Reflector& r) override;
};
