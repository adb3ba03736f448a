// TesterOnly: marks an interface object for testers. Outside a tester build
// (TesterBuild) the object deactivates itself whenever it would become
// active, before the components after it wake, so it is never drawn,
// clicked or started. Put it first on the object.
#pragma once
#include "platform/engine.h"

class TesterOnly final : public engine::Component {
    ENGINE_COMPONENT(TesterOnly)
public:
    void OnEnable() override;
};
