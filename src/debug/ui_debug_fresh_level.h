// UIDebugFreshLevel: the debug panel's "start afresh" for testers: a tap
// forgets the shop saved for the current level (its zones, upgrades, staff,
// guide steps and floor cash; the coins and the level chain stay) and loads
// the level again, as a new player finds it.
#pragma once
#include "platform/engine.h"
#include "platform/ui/button.h"

class UIDebugFreshLevel final : public engine::Component {
    ENGINE_COMPONENT(UIDebugFreshLevel)
public:
    engine::Ref<engine::Button> m_freshBtn;

    void Start() override;
    void Reflect(engine::Reflector& r) override;
};
