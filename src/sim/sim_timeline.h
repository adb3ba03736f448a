// SimTimeline: what happened when during a laundry-sim run. The runner
// calls Sample after every step; twice a simulated second it reads the
// game's public state and notes customers served (per 2-minute window) and
// purchases (a level that rose, a helper hired: each with its time, what and
// price); every step it looks at the unlock zones and the game state, since
// a won level moves on within frames. Served counts survive scene changes: a spawner that goes away keeps
// what it served. The report keys read it at the end of the run.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/e_game_state.h"
#include "platform/object.h"

class GameController;
class UnlockArea;

class SimTimeline {
public:
    static constexpr double kWindowSeconds = 120.0;
    static constexpr double kSampleSeconds = 0.5;

    struct Purchase {
        double at = 0;
        std::string kind;  // "unlock", "upgrade" or "hire"
        std::string what;
        long long price = 0;
        int level = 0;  // the LEVEL ID played when it was bought (0: none)
    };
    // A level that entered play or was won, and when.
    struct LevelMoment {
        int level = 0;
        double at = 0;
    };

    static SimTimeline& Current();
    // The 2-minute window of a moment: window w holds (120 w, 120 (w + 1)], so
    // a sample at the end of a window still belongs to it.
    static size_t WindowOf(double t);

    void Reset();
    // `force`: sample now whatever the time (the run's last step).
    void Sample(double simSeconds, bool force = false);

    double FirstServedAt() const { return firstServedAt_; }  // < 0: nobody served yet
    double LevelWonAt() const { return levelWonAt_; }        // < 0: not won
    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const std::vector<LevelMoment>& LevelsStarted() const { return levelsStarted_; }
    const std::vector<LevelMoment>& LevelsWon() const { return levelsWon_; }
    const std::vector<long long>& ServedPerWindow() const { return servedPerWindow_; }
    // Customers served in the run so far, this moment included (spawners of levels gone count).
    long long ServedSoFar() const;
    int Count(const std::string& kind) const;
    // The most helpers on a roster at once (hired or set in the scene); < 0: no roster seen.
    int MostHelpers() const { return mostHelpers_; }

private:
    void NoteWinAndUnlocks(double t);
    void NoteServed(double t);
    void NotePurchases(double t);
    void Buy(double t, const std::string& kind, const std::string& what, long long price);

    double nextSample_ = 0;
    double firstServedAt_ = -1;
    double levelWonAt_ = -1;
    long long servedSeen_ = 0;  // by the spawners of now, at the last sample
    std::vector<long long> servedPerWindow_;
    std::vector<Purchase> purchases_;
    std::vector<LevelMoment> levelsStarted_;
    std::vector<LevelMoment> levelsWon_;
    EGameState lastState_ = EGameState::None;
    std::map<std::string, std::pair<int, long long>> levels_;  // what -> (level, price of the next one)
    std::map<std::string, long long> lockedUnlocks_;           // unlock zone -> its price
    int helpers_ = -1;
    int mostHelpers_ = -1;
    long long hirePrice_ = 0;
    std::string scene_;
    engine::Ref<GameController> controller_;
    struct Zone {
        engine::Ref<UnlockArea> area;
        std::string name;  // ShopZoneName
    };
    std::vector<Zone> zones_;
};
