// PhysicsWorld: the World's physics system. Runs in the frame's physics phase:
//
//   1. sync: colliders whose transform chain or settings changed since the last step get their world
//      shape and grid cell updated (an unchanged collider costs a few compares, no matrix work);
//   2. dynamic bodies move: gravity, drag, then pushed out of non-trigger colliders with restitution
//      0 and friction; bodies at rest go to sleep;
//   3. pairs: only colliders that moved (or were added, or changed) are looked up in the spatial grid;
//      pairs between two unmoved colliders keep last step's answer. The new sorted pair list is diffed
//      against the previous one (double-buffered) into trigger enter/exit and collision enter events;
//   4. events go to every component on each side's object (and on the body's object when the body sits
//      on a parent), enabled or not, after the step's bookkeeping is done, so callbacks may freely
//      enable, disable, move, create or destroy colliders.
//
// A pair takes part only when at least one side has a rigid body or a character controller (on its
// object or a parent). Trigger pairs overlap exactly (touching counts); collision pairs (both solid)
// touch within `contactSkin`, so a resting contact does not flicker. A collider that is disabled or
// destroyed leaves its pairs silently (no exit); one that comes back is new and enters again.
#pragma once
#include <cstdint>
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

    int colliderCount() const { return liveEntries_; }
    int pairCount() const { return static_cast<int>(pairs_.size()); }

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
    static constexpr int kMaxLinks = 6;
    struct Link {
        const Transform* t = nullptr;
        Vector3 p;
        Quaternion r;
        Vector3 s;
    };
    struct Entry {
        // Read every step by the change test: kept together at the front.
        Collider* collider = nullptr;  // nullptr: free slot
        const Transform* transform = nullptr;
        float key[8] = {};
        int linkCount = 0;
        bool deep = false;  // chain longer than kMaxLinks: always re-synced
        bool moved = false;
        Link links[kMaxLinks];
        // The rest.
        Handle handle;
        GameObject* object = nullptr;
        int proxy = -1;
        int body = -1;  // slot in bodies_
        bool actor = false;
        bool trigger = false;
        bool controller = false;
        Shape shape;
        Bounds bounds;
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
    enum class PairKind { None, Trigger, Collision };

    static std::uint64_t PairKey(int a, int b, bool trigger);
    static int PairA(std::uint64_t k) { return static_cast<int>((k >> 32) & 0x7FFFFFFFu); }
    static int PairB(std::uint64_t k) { return static_cast<int>(k & 0xFFFFFFFFu); }
    static bool PairIsTrigger(std::uint64_t k) { return (k >> 63) != 0; }

    bool Changed(const Entry& e) const;
    void Snapshot(Entry& e);
    void Refresh(int index);
    void Rebind(int index);
    void MarkMoved(int index);
    PairKind Classify(const Entry& a, const Entry& b) const;
    bool PairHolds(const Entry& a, const Entry& b, PairKind kind) const;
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

    std::vector<int> moved_;
    std::vector<std::uint8_t> movedFlags_;  // dense copy of Entry::moved for the pair filter
    std::vector<std::uint64_t> pairs_;  // sorted; last step's answer
    std::vector<std::uint64_t> kept_, fresh_, next_;
    std::vector<int> candidates_;
    std::vector<Shape> shapeScratch_;
    std::vector<Vector3> normalScratch_;
    std::vector<PendingEvent> events_, dispatching_;
    std::vector<Handle> targetScratch_;
    bool stepping_ = false;
    long long lastControllerSync_ = -1;
};

}  // namespace engine
