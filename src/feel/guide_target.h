// The guide's choice of what the player should do next, as plain data in
// and out: GuideView is what the floor looks like to the player this frame
// (ReadGuideView fills it from the floor registry), ChooseGuideTarget picks
// one target from it. In order:
//
//   carrying dirty clothes  -> the input of the least-filled machine with room
//                              (the least-filled one when all are full)
//   carrying clean clothes  -> the pick-up counter's input (one with room first)
//   hands empty:
//     cash on the floor     -> the nearest bundle
//     an affordable buy     -> the cheapest unlock zone or station
//     clean clothes waiting -> that machine's output, while a pick-up counter has room
//     otherwise             -> the drop-off counter, where the dirty clothes come
#pragma once
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

class Director;
class GameManager;
class UnlockArea;

enum class GuideStep { None, DropOff, Machine, MachineOutput, PickUp, Cash, Unlock };

const char* GuideStepName(GuideStep step);

struct GuideView {
    struct Station {
        engine::Vector3 input{}, output{};
        int inputCount = 0, inputMax = 0;  // landed or promised, and room
        int outputCount = 0;               // items lying in the output area
        bool InputFull() const { return inputCount >= inputMax; }
    };
    struct Buy {
        engine::Vector3 position{};
        long long price = 0;
    };

    engine::Vector3 player{};
    int carriedDirty = 0, carriedClean = 0;
    long long money = 0;
    std::vector<Station> dropOffs;  // output: the dirty clothes customers left
    std::vector<Station> machines;  // unlocked washing machines
    std::vector<Station> pickUps;   // input: where clean clothes go
    std::vector<engine::Vector3> cash;  // bundles lying on the floor
    std::vector<Buy> buys;              // unlock zones not bought yet, station upgrades on offer
};

struct GuideTarget {
    GuideStep step = GuideStep::None;
    engine::Vector3 position{};
};

GuideTarget ChooseGuideTarget(const GuideView& view);

// The scene's unlock zones and director stations, found once (inactive ones
// too): searching every component for them each frame cost more than the
// rest of the guide. Only those active in the hierarchy are read.
struct GuideBuySources {
    std::vector<engine::Ref<UnlockArea>> zones;
    std::vector<engine::Ref<Director>> stations;
    static GuideBuySources Find();
};

// The floor as the guide sees it: the registry's player, producers and
// money, the cash bundles that have landed, the unlock zones still to pay
// and what the director station offers. Empty without a registry. Written
// into `out`, whose lists keep their storage from frame to frame.
void ReadGuideView(const GameManager* registry, const GuideBuySources& buys, GuideView& out);
