// LevelGoal: the level is won when every one of its unlock zones is bought.
// It lists the zones (a zone counts as bought once its unlock has hidden its
// own object; a zone not yet revealed hides only its parent), and the first
// frame all are bought while the game is being played it moves the game
// state to GameWin. It also adds up the money the level has earned (every
// rise of the money), for the win panel. A level without zones is never won
// this way, nor is one complete at its first frame (a level won before,
// played on).
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

class GameController;
class UnlockArea;

class LevelGoal : public engine::Component {
    ENGINE_COMPONENT(LevelGoal)

    std::vector<engine::Ref<UnlockArea>> unlockAreas;

    int BoughtCount() const;
    int TotalCount() const { return static_cast<int>(unlockAreas.size()); }
    bool IsComplete() const { return TotalCount() > 0 && BoughtCount() == TotalCount(); }
    long long EarnedMoney() const { return earned_; }
    bool HasWon() const { return won_; }

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    long long lastMoney_ = 0;
    long long earned_ = 0;
    bool won_ = false;
    bool looked_ = false;  // the first frame was seen
    engine::Ref<GameController> controller_;
    float lookAgainIn_ = 0.0f;
};
