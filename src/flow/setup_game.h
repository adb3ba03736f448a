// SetupGame: the start-up component of the first scene. When it starts it
// finds the application object "_AppObject" and keeps it across scene
// changes, sets 60 frames per second, tells analytics the account and the
// game start, brings up the ad services and loads the player's current
// level. Without the application object it logs an error and nothing else
// starts (no analytics, ads or save files are touched).
#pragma once
#include "platform/engine.h"

class SetupGame : public engine::Component {
    ENGINE_COMPONENT(SetupGame)

    static constexpr const char* m_gameObjName = "_AppObject";
    static inline engine::Ref<engine::GameObject> m_gameObj;  // once found

    void Start() override;
};
