// ShopFeedback: the sounds and pops that tell the player what just happened
// on the floor, read from the floor's state each frame (the floor code does
// not call it):
//
//   the player's stack grows / shrinks  -> a pop / put-down pop, pitch rising along the stack
//   a washing machine is at work        -> its hum loops until it stops
//   a customer pays at a counter        -> the register rings
//   the money rises                     -> a coin clink, a floating "+N" over the
//                                          player (credits in quick succession add
//                                          up on one; its rise moves aside from the
//                                          world's labels) and a pulse of the coin counter
//   an unlock zone drains / is paid     -> a tick at most every kTickSeconds / a fanfare
//   an item lands in a station's area   -> a small puff where it landed
//
// The pops and puffs are drawn on the screen overlay; nothing is drawn headless.
// One per level scene.
#pragma once
#include <map>
#include <vector>

#include "feel/screen_boxes.h"
#include "platform/engine.h"
#include "platform/ui/text_mesh.h"
#include "platform/tween/tween.h"

class NewCounterProducer;
class Producer;
class UIGameResource;
class UnlockArea;
class WashingMachine;

class ShopFeedback : public engine::Component {
    ENGINE_COMPONENT(ShopFeedback)

    static constexpr float kPopSeconds = 0.9f;
    static constexpr float kPopMergeSeconds = 0.4f;  // a credit this soon after the last pop adds to it
    static constexpr float kPopHeight = 2.3f;        // where a pop rises from: metres above the player's feet
    static constexpr float kPuffSeconds = 0.35f;
    static constexpr float kTickSeconds = 0.09f;

    // A floating "+N" where money was credited, or a puff where an item landed.
    struct Mark {
        engine::Vector3 at{};
        float age = 0.0f;
        int amount = 0;  // pops only
    };
    const std::vector<Mark>& Pops() const { return pops_; }
    const std::vector<Mark>& Puffs() const { return puffs_; }
    // The screen boxes of the "+N" texts drawn this frame (pixels, origin bottom-left).
    const std::vector<feel::ScreenBox>& DrawnPops() const { return drawnPops_; }
    int HumsPlaying() const { return static_cast<int>(hums_.size()); }
    int RegistersRung() const { return registersRung_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Counts {
        int input = 0, output = 0;
    };
    void FollowStack();
    void FollowMachines();
    void FollowPayments();
    void FollowMoney();
    void FollowZones();
    void FollowLandings();
    void Age(std::vector<Mark>& marks, float seconds) const;
    void Draw();
    engine::Vector2 PopShift(float x, float y, float rise, float width, float height,
                             const engine::ScreenProjector& view, float w, float h) const;

    bool started_ = false;
    int hand_ = 0;
    int putStreak_ = 0;
    float sincePut_ = 0.0f;
    long long money_ = 0;
    float sinceTick_ = 1.0f;
    std::map<const WashingMachine*, std::pair<engine::Ref<WashingMachine>, int>> hums_;
    std::vector<const WashingMachine*> working_;  // this frame's, kept so its storage is reused
    std::map<const NewCounterProducer*, int> payments_;  // payments begun, as last seen
    int registersRung_ = 0;
    std::vector<std::pair<engine::Ref<UnlockArea>, int>> zones_;  // with the price last seen
    std::map<const Producer*, Counts> landed_;
    std::vector<Mark> pops_, puffs_;
    std::vector<engine::Ref<engine::TextMesh>> labels_;  // the world's labels, looked up as a pop begins
    bool labelsStale_ = false;
    std::vector<feel::ScreenBox> drawnPops_;
    engine::Tween pulse_;
    engine::Ref<UIGameResource> counter_;  // the coin counter that pulses
};
