// Saves the player record when the application is paused or quits. One must be
// alive whenever the application can be paused or closed (it sits on the
// application object, which survives scene changes).
#pragma once
#include "platform/component.h"

class GameSaverApplication : public engine::Component {
    ENGINE_COMPONENT(GameSaverApplication)

public:
    void OnApplicationQuit() override;
    // paused is true when paused, false when resumed; only a pause saves.
    void OnApplicationPause(bool paused) override;
};
