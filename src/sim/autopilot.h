// Autopilot: laundry-sim's --autopilot. Plays the shop the way a person
// does, through the same pointer path: it holds a finger down and drags it
// towards where the player should walk (screen up is world +Z, right +X),
// lets go to stand still, and decides each frame from the game's state:
//
//   1. stay in an area that is still loading or unloading for it
//   2. room in the hands and a machine whose output is full: empty it first
//   3. dirty bundles: the input of the least-filled machine with room (on a
//      tie the one that has washed least, so a machine bought late is used)
//   4. clean bundles: a pick-up counter's input with room
//   5. empty hands: cash lying on the floor
//   6. room in the hands: dirty bundles at a drop-off counter while the
//      machines have room for more, else washed bundles at a machine
//   7. bundles that will fit soon: wait at that input (a machine still
//      washing, a pick-up counter with customers)
//   8. full hands that nothing will take: the waste basket
//   9. nothing to do: wait at the drop-off counter
//
// Before the work (autopilot_shopping.cpp): with the money for it, walk onto
// the cheapest unlock zone the level's goal asks for and stand there while it
// drains (a level without a goal keeps its money; a zone that does not drain,
// entered before the money came, is left for ten seconds of work, since it
// drains only when walked into again); or walk
// into the director's or the HR station's zone and tap the panel button of
// an upgrade or a hire that leaves the next zone in reach (it costs at most
// kOfferSharePercent of what the zone still asks; any, once no zone is
// left), then walk on. On a won level it taps the win panel's next
// button and, at the next level's prepare panel, its start button, and plays
// on in the level that loads.
//
// A player that makes no headway for a while steps sideways for a moment;
// one standing at an area whose hands have not changed for a while moves on.
// Decisions read only the game's state, so a run with a seed repeats exactly.
// The profile (autopilot_profile.h) sets its speed, how late it reacts and
// whether it hires. What it notes of a run (the start money) lives with the
// autopilot object, one per run.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "sim/autopilot_profile.h"

namespace engine {
class HeadlessHost;
class Rigidbody;
}
class CollectableItem;
class CollectingArea;
class Collector;
class Director;
class GameController;
class HR;
class UIGameWin;
class UIGamePrepare;
class TriggerCallBack;
class UITarget;
class UnlockArea;
class WashingMachine;
class WasteBasket;
struct AutopilotShop;

// What the autopilot looks up in the scene, looked up again twice a second
// (a search of the whole scene every frame would cost more than the game).
struct AutopilotSight {
    static constexpr float kRefreshSeconds = 0.5f;
    float refreshIn = 0.0f;
    std::vector<engine::Ref<UnlockArea>> zones;  // the goal's, inactive ones too: zones come into sight
    struct Cash {
        engine::Ref<CollectableItem> item;
        engine::Ref<engine::Rigidbody> body;
    };
    std::vector<Cash> cash;  // loose cash bundles
    engine::Ref<WasteBasket> basket;
    engine::Ref<UITarget> panel;
    engine::Ref<HR> hr;
    engine::Ref<Director> director;
    engine::Ref<GameController> controller;
    engine::Ref<UIGameWin> winPanel;
    engine::Ref<UIGamePrepare> preparePanel;

    void Refresh(float dt);
};

class Autopilot {
public:
    // An offer is bought only while it costs at most this share of the next zone's rest.
    static constexpr int kOfferSharePercent = 60;
    static bool LeavesZoneInReach(int price, int zoneRest) { return price * 100 <= zoneRest * kOfferSharePercent; }

    explicit Autopilot(const AutopilotProfile& profile = AutopilotProfile::Careful());
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Before each step, once the scripted clicks are done.
    void BeforeStep(engine::HeadlessHost& host);

    // The money when the autopilot of this run first saw the level: false
    // when no autopilot lives now or it never saw a level.
    static bool HasStartMoney();
    static int StartMoney();

private:
    struct Target {
        engine::Vector3 position{};
        engine::Ref<CollectingArea> area;  // the area the target lies in, if any
    };
    // The plan acted on: a profile that reacts late keeps the old one until a new one has held.
    void ReactLate(float dt, bool& go, Target& target);
    // Where to go this frame, or false to stand still.
    bool ChooseTarget(Target& target);
    bool ChooseWork(const Collector& c, const AutopilotShop& shop, const engine::Vector3& here, Target& target);
    void Steer(engine::HeadlessHost& host, const engine::Vector3& from, const engine::Vector3& to);
    void Release(engine::HeadlessHost& host);
    void WatchHeadway(const Collector& c, float dt);

    // Shopping: true when it decided (go to `target`, or stand still when it returns true with `stand`).
    bool ChooseShopping(const engine::Vector3& here, Target& target, bool& stand);
    // A tap on the panel button due now; true while the pointer is taken by it.
    bool Tap(engine::HeadlessHost& host);
    // A won level: tap the win panel's next button, then the next level's
    // start button (true: not playing now).
    bool TapNextOnWin();
    enum class TapStage { None, PressNext, ReleaseNext };
    struct Errand {
        engine::Ref<UnlockArea> zone;          // an unlock zone being paid
        engine::Ref<TriggerCallBack> station;  // or a station's panel zone
        std::string button;                    // the panel button to tap there
        int price = 0;
        float insideSeconds = 0;
        TapStage tap = TapStage::None;
        engine::Vector2 tapPoint{};
    };
    const AutopilotProfile& profile_;
    bool hasStartMoney_ = false;
    int startMoney_ = 0;
    bool actedGo_ = false;  // the plan acted on (ReactLate)
    Target acted_;
    float planHeld_ = 0.0f;
    Errand errand_;
    AutopilotSight sight_;
    std::unique_ptr<AutopilotShop> shop_;  // the stations in play this frame (ChooseTarget)
    float stationCooldown_ = 0.0f;
    bool wonLevel_ = false;  // a level was won: start the next one

    engine::Ref<WashingMachine> dirtyTarget_;  // the machine this load of dirty bundles goes to
    engine::Ref<CollectingArea> targetArea_;
    float backOffSeconds_ = 0.0f;
    engine::Vector3 backOffFrom_{};
    bool pressed_ = false;
    engine::Vector2 origin_{540, 760};
    std::vector<engine::Vector3> corners_;  // the path steered along (Steer)
    size_t pathCorner_ = 1;
    engine::Vector3 pathTo_{};
    float pathAge_ = 0.0f;
    engine::Vector3 lastPosition_{};
    float stuckSeconds_ = 0.0f;
    float sidestepSeconds_ = 0.0f;
    int lastCarried_ = -1;
    float idleWithItems_ = 0.0f;  // seconds with a full, unchanged stack
    float handSteadySeconds_ = 0.0f;  // seconds the hands did not change
};
