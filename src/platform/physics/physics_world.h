// PhysicsWorld: the World's physics system. Runs in the frame's physics phase:
//
//   1. sync: colliders whose transform chain or settings changed since the last step get their world
//      shape and grid cell updated (an unchanged collider costs a few compares, no matrix work; the
//      objects read are fetched ahead, as they lie all over the heap);
//   2. dynamic bodies move: gravity, drag, then pushed out of non-trigger colliders with restitution
//      0 and friction; bodies at rest go to sleep;
//   3. pairs: only colliders that moved (or were added, or changed) are tested, against their
//      candidates; pairs between two unmoved colliders keep last step's answer at no cost. A pair's
//      state lives on its candidate edge; the pairs whose state changed this step (or whose edge went)
//      become trigger enter/exit and collision enter events, in the order of their pair keys;
//   4. events go to every component on each side's object (and on the body's object when the body sits
//      on a parent), enabled or not, after the step's bookkeeping is done, so callbacks may freely
//      enable, disable, move, create or destroy colliders.
//
// Pair candidates: besides the grid of tight bounds (which the queries and the movement of bodies and
// controllers walk), a second grid files each collider under a "fat" box, its bounds grown by a
// margin (and stretched along its last motion), and every collider keeps the list of colliders whose
// fat boxes touch its own (both sides hold the edge). A collider that moves or spins inside its fat
// box keeps its list, so pairing costs it only the exact tests against that short list; leaving the
// fat box re-files it and rebuilds its list from one query. Each candidate is first put to the
// tight-bounds test a query of the tight grid would apply, so the answers are the same.
//
// Turning in place: a trigger on a root object without a dynamic body whose only change is a turn
// about the vertical (a spinning pick-up) is not re-shaped every step. Its bounds become a box that
// holds the shape under any such turn (the vertical extent stays within a hair, the rest within the
// shape's reach from its pivot) and that provably spans the same grid cells, and its exact shape is
// worked out from the recorded pose only when a test needs it (MakeExact): a candidate whose box
// touches, a query, a ray. Every answer is the one the exact shape gives.
//
// Controllers: the first move of a frame brings the solid colliders changed since the step up to
// date (triggers never stop a controller, and the next step syncs them before any pair is looked at);
// each candidate met is checked again before use.
//
// A pair takes part only when at least one side has a rigid body or a character controller (on its
// object or a parent). Trigger pairs overlap exactly (touching counts); collision pairs (both solid)
// touch within `contactSkin`, so a resting contact does not flicker. A collider that is disabled or
// destroyed leaves its pairs silently (no exit); one that comes back is new and enters again.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/physics/ray_cast.h"
#include "platform/physics/shape.h"
#include "platform/physics/spatial_grid.h"
#include "platform/world.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhase(FramePhase phase, World& world) override;
    // One step of `dt` seconds (nothing happens for dt <= 0, as when the game is paused).
    void Step(float dt);

    Vector3 gravity{0, -9.81f, 0};
    float friction = 0.6f;      // share of the stopped normal speed taken from the sliding speed
    float contactSkin = 0.01f;  // solid contacts last while the gap stays below this

    // Exact queries against colliders that are enabled on active objects; transforms are synced first.
    // Triggers are included. Results are valid for the current call only.
    void OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out);
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers, RaycastHit* hit);
    void SyncTransforms();

    // Colliders on the two layers neither touch nor trigger each other (queries still see both).
    // Pairs already touching end at the next step; a later change of an object's layer counts from
    // the next time it or its partner moves.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    int colliderCount() const { return liveEntries_; }
    int pairCount() const { return pairCount_; }

    // Called by the components.
    void Add(Collider* c);
    void Remove(Collider* c);
    void AddBody(Rigidbody* b);
    // `rebind` false: the objects around may be half torn down (a destructor), so touch none of them.
    void RemoveBody(Rigidbody* b, bool rebind = true);
    void RebindSubtree(GameObject* root);
    int MoveController(CharacterController& cc, const Vector3& motion);

    // The registered body / controller on `go` or its nearest parent that has one.
    static Rigidbody* FindBody(const GameObject* go);
    static CharacterController* FindController(const GameObject* go);

private:
    template <class T>
    static T* RegisteredOnChain(const GameObject* go);

    static constexpr int kMaxLinks = 6;
    struct Link {
        const Transform* t = nullptr;
        Vector3 p;
        Quaternion r;
        Vector3 s;
    };
    // Laid out for the per-step walk: the change test and a turn in place read the first two cache
    // lines only (a root's one link included).
    struct alignas(64) Entry {
        Collider* collider = nullptr;  // nullptr: free slot
        const Transform* transform = nullptr;
        float key[8] = {};
        int linkCount = 0;
        int body = -1;  // slot in bodies_
        bool deep = false;  // chain longer than kMaxLinks: always re-synced
        bool trigger = false;
        bool controller = false;
        bool actor = false;
        // Turning in place (see above). `stale`: shape and bounds wait for MakeExact, the bounds (and
        // the tight grid's box) hold every turn. `exactRot` and the fields further down describe the
        // last exact pose of a root.
        bool stale = false;
        bool turnable = false;    // a root whose shape holds a ball of `core` around its pivot
        bool looseReady = false;  // looseMn/Mx worked out for this exact pose (and they fit)
        Quaternion exactRot;
        Link links[kMaxLinks];
        // The rest.
        Bounds bounds;
        Vector3 mn, mx;        // corners of bounds
        Vector3 fatMn, fatMx;  // corners of the fat box the grid holds
        Handle handle;
        GameObject* object = nullptr;
        int proxy = -1;
        int fatProxy = -1;
        Shape shape;
        Vector3 pivot;
        float reach = 0.0f, core = 0.0f, yLo = 0.0f, yHi = 0.0f;
        Vector3 looseMn, looseMx;
        // A ball the shape holds (while stale: under every turn), for pairs deep in each other.
        Vector3 ballAt;
        float ball = 0.0f;
    };
    enum class PairKind : std::uint8_t { None, Trigger, Collision };
    // An edge of the candidate lists: `back` is where the reverse edge sits in the other's list;
    // `kind` is the pair's answer at the last pairing (both sides hold the same).
    // `never`: the two cannot pair as long as neither is rebound (same object, same body, or neither
    // an actor: what Classify asks first), so a pairing skips the edge while it holds no pair.
    struct Edge {
        int other = -1;
        int back = -1;
        PairKind kind = PairKind::None;
        bool never = false;
    };
    // A pair whose answer may have changed since the last pairing, with the answer it had then.
    struct PairChange {
        int a = -1, b = -1;  // a < b
        PairKind before = PairKind::None;
    };
    struct BodySlot {
        Rigidbody* rb = nullptr;
        std::vector<int> entries;
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    struct PendingEvent {
        EventKind kind = EventKind::TriggerEnter;
        Handle a, b;
        Vector3 point, normal;   // normal from b towards a
        Vector3 relativeVelocity;  // a's minus b's
    };

    static std::uint64_t PairKey(int a, int b, bool trigger);
    static int PairA(std::uint64_t k) { return static_cast<int>((k >> 32) & 0x7FFFFFFFu); }
    static int PairB(std::uint64_t k) { return static_cast<int>(k & 0xFFFFFFFFu); }
    static bool PairIsTrigger(std::uint64_t k) { return (k >> 63) != 0; }

    static bool Touches(const Entry& o, const Vector3& mn, const Vector3& mx) {
        return o.mn.x <= mx.x && o.mx.x >= mn.x && o.mn.y <= mx.y && o.mx.y >= mn.y && o.mn.z <= mx.z &&
               o.mx.z >= mn.z;
    }
    // Whether the bounds grown by `skin` lie within the fat box.
    static bool FatHolds(const Entry& e, float skin) {
        Bounds need = e.bounds;
        need.extents += Vector3{skin, skin, skin};
        const Vector3 mn = need.min(), mx = need.max();
        return mn.x >= e.fatMn.x && mn.y >= e.fatMn.y && mn.z >= e.fatMn.z && mx.x <= e.fatMx.x &&
               mx.y <= e.fatMx.y && mx.z <= e.fatMx.z;
    }
    // New fat box and candidate list; `keep`: the new box also covers the old one.
    void Refit(int index, const Vector3& motion, bool keep);
    static bool SameKey(const float a[8], const float b[8]);
    void AddEdge(int a, int b);
    void RenewNever(int index);  // after index's body or actor changed
    void DropEdge(int a, int k);  // one side only: the caller fixes the other
    void ClearEdges(int index);
    void SetPairKind(int index, int k, PairKind kind);  // edge k of `index` and its reverse
    void NotePair(int a, int b, PairKind before);
    PairKind KindOf(int a, int b) const;
    void SetShape(Entry& e);

    void Sync(bool solidsOnly);
    void SetSolid(int index, bool solid);
    bool Changed(const Entry& e) const;
    // 0: unchanged; 1: only the rotation of a root object changed; 2: anything else. `key` gets the
    // collider's geometry key as it is now.
    int ChangeOf(const Entry& e, float key[8]) const;
    bool TryTurn(int index);
    void MakeExact(int index);
    void Snapshot(Entry& e);
    // `key`: the collider's geometry key, when the caller has just read it.
    void Refresh(int index, const float* key = nullptr);
    void Rebind(int index);
    void MarkMoved(int index) {
        if (movedFlags_[index]) return;
        movedFlags_[index] = 1;
        moved_.push_back(index);
    }
    static bool NeverPair(const Entry& a, const Entry& b) {
        return a.object == b.object || (a.body >= 0 && a.body == b.body) || (!a.actor && !b.actor);
    }
    PairKind Classify(const Entry& a, const Entry& b) const;
    bool PairHolds(const Entry& a, const Entry& b, PairKind kind) const;
    static bool BallsMeet(const Entry& a, const Entry& b);
    bool IsDynamic(int body) const;
    Vector3 VelocityOf(const Entry& e) const;
    void WakeBodyOf(const Entry& e);

    void Integrate(int bodySlot, float dt);
    void UpdatePairs();
    void Dispatch();

    std::vector<Entry> entries_;
    std::vector<int> freeEntries_;
    std::vector<int> proxyEntry_;  // grid proxy id -> entry index
    int liveEntries_ = 0;
    std::vector<BodySlot> bodies_;
    std::vector<int> freeBodies_;
    SpatialGrid grid_{2.0f, 64};
    SpatialGrid fatGrid_{2.0f, 64};
    std::vector<int> fatEntry_;  // fat grid proxy id -> entry index

    std::vector<int> moved_;
    std::vector<int> solids_;  // entries of live colliders that are no trigger, in order (a controller's sync)
    std::vector<std::uint8_t> movedFlags_;  // entry -> moved (or added, or changed) since the last pairing
    float fitSkin_ = 0.0f;  // every fat box holds its bounds grown by this much
    float FitSkin() const { return std::max(contactSkin > 0.0f ? contactSkin : 0.0f, fitSkin_); }
    int pairCount_ = 0;
    std::uint32_t layerMeets_[32];  // layer -> the layers it meets (all, unless told otherwise)
    bool layersIgnored_ = false;   // some pair of layers is told apart: Classify reads the layers
    std::vector<PairChange> changes_;
    std::vector<std::pair<std::uint64_t, bool>> eventKeys_;  // (pair key, enter), sorted
    std::vector<std::uint8_t> keptKind_;    // entry -> 1 + kind of its pair with the one being refitted
    std::vector<Edge> keptScratch_;
    std::vector<std::vector<Edge>> edges_;  // entry -> its candidates
    std::vector<int> candidates_;
    std::vector<int> refitScratch_;  // Refit may run inside a loop over candidates_
    std::vector<Shape> shapeScratch_;
    std::vector<Vector3> normalScratch_;
    std::vector<PendingEvent> events_, dispatching_;
    bool stepping_ = false;
    long long lastControllerSync_ = -1;
};

}  // namespace engine
