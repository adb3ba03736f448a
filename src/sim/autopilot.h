// Autopilot: laundry-sim's --autopilot. Plays the shop the way a person
// does, through the same pointer path: it holds a finger down and drags it
// towards where the player should walk (screen up is world +Z, right +X),
// lets go to stand still, and decides by what the player carries:
//
//   dirty bundles  -> the input of the least-filled washing machine with room
//   clean bundles  -> the pick-up counter's input
//   nothing        -> cash lying on the floor, else the drop-off counter's
//                     output, else a machine's output with washed bundles
//
// While the player stands in an area that is still loading it (room in the
// hands, items left) or taking from it (items carried, room left), it stays.
// A player that makes no headway for a while steps sideways for a moment.
// Decisions read only the game's state, so a run with a seed repeats exactly.
#pragma once
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class HeadlessHost;
}
class CollectingArea;
class WashingMachine;

class Autopilot {
public:
    // Before each step, once the scripted clicks are done.
    void BeforeStep(engine::HeadlessHost& host);

    // Money when the autopilot first saw the level (null in the report when it never ran).
    static bool HasStartMoney();
    static int StartMoney();

private:
    // Where to go this frame, or false to stand still.
    bool ChooseTarget(engine::Vector3& target);
    void Steer(engine::HeadlessHost& host, const engine::Vector3& from, const engine::Vector3& to);
    void Release(engine::HeadlessHost& host);

    engine::Ref<WashingMachine> dirtyTarget_;  // the machine this load of dirty bundles goes to
    engine::Ref<CollectingArea> targetArea_;      // the area the current target lies in, if any
    float backOffSeconds_ = 0.0f;
    engine::Vector3 backOffFrom_{};
    bool pressed_ = false;
    engine::Vector2 origin_{540, 760};
    engine::Vector3 lastPosition_{};
    float stuckSeconds_ = 0.0f;
    float sidestepSeconds_ = 0.0f;
};
