// Saves the player record when the application is paused or quits, when the
// window loses focus, and every kSaveInterval seconds of real time while the
// game runs, so that a crash or a kill loses at most that much play. All go
// through GameSaver.Save (nothing is written before the record was loaded). One
// must be alive whenever the application can be paused or closed (it sits on
// the application object, which survives scene changes).
#pragma once
#include "platform/component.h"

class GameSaverApplication : public engine::Component {
    ENGINE_COMPONENT(GameSaverApplication)

public:
    static constexpr float kSaveInterval = 30.0f;

    void Update() override;
    void OnApplicationQuit() override;
    // Losing focus saves; gaining it does nothing.
    void OnApplicationFocus(bool focused) override;
    // paused is true when paused, false when resumed; only a pause saves.
    void OnApplicationPause(bool paused) override;

private:
    float m_sinceSave = 0;  // real seconds since the last save of any kind
    void Save();
};
