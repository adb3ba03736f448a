/*
 * Runs tweens: values interpolated over time and written to raw pointers, setter functions or
 * Transforms. Records, their side data and their hooks sit in three parallel arrays under one
 * index, while handles go through a slot table, so records can move without breaking them. A tween
 * is created first; its start value is read only when it first advances or is completed, and
 * Update then moves it once per frame until it completes or is killed. Killing only marks a
 * record, and the compaction at the end of Update removes it. Getters, setters and callbacks can
 * create tweens and so reallocate the arrays, so code refetches its record references by index
 * after running them.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cstring>

#include <cmath>      // fmod, floor, isnan
#include <exception>  // callback failures are logged, never propagated

#include "platform/game_object.h"  // destroyQueued: a dying object's tweens stop
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/tween/tween_waves.h"

namespace engine {

using tween_detail::Hooks;
using tween_detail::Record;
using tween_detail::Shape;
using tween_detail::Sink;
using tween_detail::Value4;
namespace td = tween_detail;

namespace {

// Ties a manager id to a live manager. The generation goes up each time the slot is taken, so a
// handle from an earlier manager in the same slot no longer matches.
struct RegistryEntry {
    TweenManager* manager = nullptr;
    uint16_t generation = 0;
};
// Slot 0 is never handed out, so a default handle names no manager.
std::vector<RegistryEntry>& Registry() {
    // A function-local static exists from its first use, and each manager's constructor makes that
    // call before it finishes. The table is therefore destroyed after any manager with static
    // storage, whose destructor still writes to it.
    static std::vector<RegistryEntry> entries(1);
    return entries;
}

// Quaternion::AngleAxis about a unit axis (0 = x, 1 = y, 2 = z) and Quaternion::Euler built on it, with
// the same operations in the same order, less the sine and cosine of zero: a spin about one axis
// computes one pair instead of three, to the same bits.
Quaternion TurnAbout(float degrees, int axis) {
    // A quaternion holds the sine and cosine of half the angle: 180 degrees about y gives h =
    // pi/2, so y is 1 and w is about 0. The zero factors below are still multiplied by s, so a
    // negative s leaves negative zeros, as the full formula would.
    const float h = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = h == 0.0f ? h : std::sin(h);  // sin(+-0) is +-0
    const float c = h == 0.0f ? 1.0f : std::cos(h);
    return {(axis == 0 ? 1.0f : 0.0f) * s, (axis == 1 ? 1.0f : 0.0f) * s, (axis == 2 ? 1.0f : 0.0f) * s, c};
}

// Compares bits because -0.0f == 0.0f is true, yet a negative zero angle gives a negative zero
// component. The shortcut in EulerTurn holds only for positive zero.
bool IsPlusZero(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits == 0u;
}

// Combines the turns as y * x * z. The shortcut needs a finite, non-zero sine and cosine, because
// the argument that sums onto those parts are exact fails for zero, infinity or NaN; such input
// takes the full product.
Quaternion EulerTurn(float ex, float ey, float ez) {
    const Quaternion y = TurnAbout(ey, 1);
    if (IsPlusZero(ex) && IsPlusZero(ez) && std::isfinite(y.y) && std::isfinite(y.w) && y.y != 0.0f && y.w != 0.0f) {
        // A turn about y alone (a spin): y * (+0, +0, +0, 1) * (+0, +0, +0, 1) written out. The
        // products with the exact 1 and the sums onto non-zero parts are exact, so only the two
        // zero parts need their arithmetic, which decides their signs.
        const float s = y.y, c = y.w, zs = y.x;  // zs: 0 * s
        const float z0 = 0.0f;
        const float px = ((c * z0 + zs) + s * z0) - zs * z0;
        const float pz = ((c * z0 + zs) + zs * z0) - s * z0;
        const float qx = ((c * z0 + px) + s * z0) - pz * z0;
        const float qz = ((c * z0 + pz) + px * z0) - s * z0;
        return {qx, s, qz, c};
    }
    return y * TurnAbout(ex, 0) * TurnAbout(ez, 2);
}

// The value of a RotateBy at eased progress e. A Transform normalises every rotation written to it,
// so for a Transform sink the product goes out as it is rather than being normalised twice.
Quaternion TurnedBy(const Record& r, float e, float spaceParam, bool transformSink) {
    // The recorded `to` holds angles in degrees, and progress scales the angles rather than
    // blending two rotations. Turns beyond half a circle therefore survive: 720 degrees at e =
    // 0.25 is a real 180-degree turn, where a slerp to the end rotation would not move at all.
    const Quaternion a{r.from[0], r.from[1], r.from[2], r.from[3]};
    const Quaternion d = EulerTurn(r.to[0] * e, r.to[1] * e, r.to[2] * e);
    // A world-space turn is multiplied on the left of the start rotation, a local one on the
    // right, so the latter is taken about the object's own axes.
    const bool world = static_cast<AxisSpace>(static_cast<int>(spaceParam)) == AxisSpace::World;
    const Quaternion q = world ? d * a : a * d;
    return transformSink ? q : q.normalized();
}

}  // namespace

// Takes the first free registry slot, or appends one, and records its generation so that handles
// can find this manager. Slots of destroyed managers are reused, so the table grows only with the
// number alive at once.
TweenManager::TweenManager() {
    auto& reg = Registry();
    size_t slot = 0;
    for (size_t i = 1; i < reg.size(); ++i)
        if (!reg[i].manager) { slot = i; break; }
    if (slot == 0) {
        // Ids are 16 bits wide. Refusing at 0xFFFF entries keeps the highest slot at 65534, which
        // still fits.
        if (reg.size() >= 0xFFFF) {
            LogError("TweenManager: too many managers alive at once; handles of this one will not resolve");
            return;
        }
        reg.push_back({});
        slot = reg.size() - 1;
    }
    RegistryEntry& e = reg[slot];
    e.generation = static_cast<uint16_t>(e.generation + 1 == 0 ? 1 : e.generation + 1);
    e.manager = this;
    id_ = static_cast<uint16_t>(slot);
    idGeneration_ = e.generation;
}

TweenManager::~TweenManager() {
    // Callbacks do not run here: the objects they would touch may be gone already.
    if (id_ != 0) Registry()[id_].manager = nullptr;
}

// Turns the manager part of a handle back into a pointer. A destroyed manager gives null through
// its cleared entry; if slot 1 has since gone from generation 1 to 2, an old handle carrying 1
// gives null as well.
TweenManager* TweenManager::Resolve(uint16_t id, uint16_t generation) {
    auto& reg = Registry();
    if (id == 0 || id >= reg.size()) return nullptr;
    const RegistryEntry& e = reg[id];
    return e.generation == generation ? e.manager : nullptr;
}

// ---------------------------------------------------------------- storage

Record* TweenManager::Find(const Tween& t) {
    // Compact changes a slot's generation when it frees it, so a stale handle fails here even
    // after the slot has been reused. A killed record is still found until then, so callers that
    // care must test kDead. The returned pointer lasts only until records_ grows or is compacted.
    if (t.slot_ >= slots_.size() || slots_[t.slot_].generation != t.generation_) return nullptr;
    return &records_[slots_[t.slot_].dense];
}

const Record* TweenManager::Find(const Tween& t) const {
    if (t.slot_ >= slots_.size() || slots_[t.slot_].generation != t.generation_) return nullptr;
    return &records_[slots_[t.slot_].dense];
}

// Does no check of its own: the handle must already have passed Find, or the slot may be out of
// range or belong to another tween.
uint32_t TweenManager::DenseOf(const Tween& t) const { return slots_[t.slot_].dense; }

// Allocates the hooks on first use, so tweens without callbacks, curves or functions cost one null
// pointer. The Hooks object lives on the heap and keeps its address when hooks_ grows; the Record
// reference does not.
Hooks& TweenManager::HooksOf(Record& r) {
    std::unique_ptr<Hooks>& h = hooks_[IndexOf(r)];
    if (!h) h = std::make_unique<Hooks>();
    return *h;
}

Hooks* TweenManager::HooksIfAny(const Record& r) const { return hooks_[IndexOf(r)].get(); }

// Appends one entry to each of the three arrays and points a slot at the new index. The tween
// starts out playing and kills itself on completion unless its flags are changed. The target
// doubles as the key that KillTweensOf and the other queries match.
Tween TweenManager::Create(Shape shape, Sink sink, void* target, uint8_t dims, float duration) {
    if (std::isnan(duration)) {
        LogError("Tween: duration is not a number; using 0");
        duration = 0.0f;
    }
    uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slots_.push_back({});
        slot = static_cast<uint32_t>(slots_.size() - 1);
    }
    slots_[slot].dense = static_cast<uint32_t>(records_.size());
    Record r;
    r.shape = shape;
    r.sink = sink;
    r.target = target;
    r.dims = dims;
    // Negative durations become 0. Step completes a zero-length tween before it divides by the
    // duration, so that division never sees zero.
    r.duration = duration > 0.0f ? duration : 0.0f;
    r.ease = defaultEase;
    r.flags = td::kPlaying | td::kAutoKill;
    // The kPlain flags record once, at creation, that sink and shape fit one of Update's short
    // paths, so the frame loop can decide with mask tests. StepAxis relies on kPlainAxis being set
    // for these four sinks only.
    const bool vectorSink = sink == Sink::Vector3Ptr || sink == Sink::Position || sink == Sink::LocalPosition ||
                            sink == Sink::LocalScale;
    if (vectorSink && shape == Shape::Lerp) r.flags |= td::kPlainMove;
    if (shape == Shape::RotateBy && (sink == Sink::Rotation || sink == Sink::LocalRotation)) r.flags |= td::kPlainTurn;
    if (vectorSink && shape == Shape::Axis) r.flags = static_cast<uint16_t>(r.flags | td::kPlainAxis);
    records_.push_back(r);
    td::Info info;
    info.slot = slot;
    info.key = target;
    info_.push_back(info);
    hooks_.emplace_back();
    return Tween(slot, slots_[slot].generation, id_, idGeneration_);
}

// Closes the gaps left by dead records. With A, dead B and C, the write index stops at 1, C moves
// from 1 + 1 to 1, and C's slot is pointed at 1, so its handle still works. It moves records, so
// no index or reference may be held across it; Update calls it after its loop.
void TweenManager::Compact() {
    if (deadCount_ == 0) return;
    // Stable: live tweens keep their creation order, so of two tweens on one
    // target the newer one always writes last.
    std::vector<std::unique_ptr<Hooks>> graveyard;
    // Records before the first dead one stay where they are.
    size_t w = firstDead_;
    for (size_t i = firstDead_; i < records_.size(); ++i) {
        if (records_[i].flags & td::kDead) {
            Slot& s = slots_[info_[i].slot];
            s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
            freeSlots_.push_back(info_[i].slot);
            // Only moved here, not destroyed: destroying a closure can run destructors of captured
            // objects, which might call back into this manager while the arrays are half moved.
            if (hooks_[i]) graveyard.push_back(std::move(hooks_[i]));
            continue;
        }
        if (w != i) {
            records_[w] = records_[i];
            info_[w] = info_[i];
            hooks_[w] = std::move(hooks_[i]);
            slots_[info_[w].slot].dense = static_cast<uint32_t>(w);
        }
        ++w;
    }
    records_.resize(w);
    info_.resize(w);
    hooks_.resize(w);
    deadCount_ = 0;
    firstDead_ = UINT32_MAX;
    // Closures die last, once the tables are consistent again.
}

// ---------------------------------------------------------------- values

Value4 TweenManager::Read(const Record& r) const {
    switch (r.sink) {
        case Sink::FloatPtr: return Value4::Of(*static_cast<const float*>(r.target));
        case Sink::Vector3Ptr: return Value4::Of(*static_cast<const Vector3*>(r.target));
        case Sink::QuaternionPtr: return Value4::Of(*static_cast<const Quaternion*>(r.target));
        case Sink::ColorPtr: return Value4::Of(*static_cast<const Color*>(r.target));
        case Sink::Function: {
            Hooks* h = HooksIfAny(r);
            return h && h->get ? h->get() : Value4{};
        }
        default: break;
    }
    Transform* t = TargetTransform(r);
    if (!t) return Value4{};
    switch (r.sink) {
        case Sink::Position: return Value4::Of(t->position());
        case Sink::LocalPosition: return Value4::Of(t->localPosition());
        case Sink::Rotation: return Value4::Of(t->rotation());
        case Sink::LocalRotation: return Value4::Of(t->localRotation());
        case Sink::LocalScale: return Value4::Of(t->localScale());
        default: return Value4{};
    }
}

void TweenManager::Write(Record& r, const Value4& v) {
    switch (r.sink) {
        case Sink::FloatPtr: *static_cast<float*>(r.target) = v.v[0]; return;
        case Sink::Vector3Ptr: *static_cast<Vector3*>(r.target) = v.vec(); return;
        case Sink::QuaternionPtr: *static_cast<Quaternion*>(r.target) = v.quat(); return;
        case Sink::ColorPtr: *static_cast<Color*>(r.target) = v.color(); return;
        case Sink::Function: {
            Hooks* h = HooksIfAny(r);
            if (h && h->set) h->set(v);
            return;
        }
        default: break;
    }
    // Resolved again at every write: user code run during this step may have
    // destroyed the object.
    Transform* t = TargetTransform(r);
    if (!t) return;
    switch (r.sink) {
        case Sink::Position: t->setPosition(v.vec()); return;
        case Sink::LocalPosition: t->setLocalPosition(v.vec()); return;
        case Sink::Rotation: t->setRotation(v.quat()); return;
        case Sink::LocalRotation: t->setLocalRotation(v.quat()); return;
        case Sink::LocalScale: t->setLocalScale(v.vec()); return;
        default: return;
    }
}

// Goes through the object handle in the side data rather than r.target, so a destroyed object can
// be detected instead of dereferencing its old address.
Transform* TweenManager::TargetTransform(const Record& r) const {
    return static_cast<Transform*>(Object::Resolve(info_[IndexOf(r)].object));
}

// Maps a cycle position to eased progress, by the custom curve if there is a non-empty one and
// otherwise by the ease function.
float TweenManager::EasedAt(const Record& r, float position) const {
    if (r.flags & td::kHasCurve) {
        // The curve's time axis, 0 to its last key, is stretched over the cycle.
        if (Hooks* h = HooksIfAny(r); h && !h->curve.empty()) {
            // With a last key at time 2, position 0.5 samples the curve at 1. If the last key is
            // not after 0 there is nothing to stretch, and the position is used directly.
            const float end = h->curve.keys().back().time;
            return h->curve.Evaluate(end > 0.0f ? position * end : position);
        }
    }
    return Evaluate(r.ease, position);
}

// Captures the start value and turns a relative end into an absolute one. It runs after any delay,
// so a tween begins from where its target is by then. kStarted guards it: a second run would add
// the start to a relative end again.
void TweenManager::StartRecord(uint32_t i) {
    const Value4 start = Read(records_[i]);  // may run a getter
    Record& r = records_[i];
    if (r.shape == Shape::Axis) {
        // An axis tween keeps its component index in param[0] and its single start and end in
        // from[0] and to[0]. A relative move of 3 from a start of 2 thus stores 5 in to[0].
        const int axis = static_cast<int>(info_[i].param[0]);
        r.from[0] = start.v[axis];
    } else {
        for (int k = 0; k < 4; ++k) r.from[k] = start.v[k];
    }
    if (r.flags & td::kRelative) {
        if (r.shape == Shape::Lerp || r.shape == Shape::Jump) {
            for (int k = 0; k < r.dims; ++k) r.to[k] += r.from[k];
        } else if (r.shape == Shape::Axis) {
            r.to[0] += r.from[0];
        } else if (r.shape == Shape::Slerp) {
            const Quaternion q = (start.quat() * Value4{{r.to[0], r.to[1], r.to[2], r.to[3]}}.quat()).normalized();
            r.to[0] = q.x; r.to[1] = q.y; r.to[2] = q.z; r.to[3] = q.w;
        }
    }
    r.flags |= td::kStarted;
}

// Computes the value for eased progress e from the stored start and end, then writes it. Progress
// is not clamped in the linear case, so an ease that overshoots carries through: from 2 to 4 at e
// = 1.1 gives 4.2.
void TweenManager::Apply(uint32_t i, float e) {
    Record& r = records_[i];
    Value4 out;
    switch (r.shape) {
        case Shape::Lerp:
            for (int k = 0; k < 4; ++k) out.v[k] = r.from[k] + (r.to[k] - r.from[k]) * e;
            break;
        case Shape::Axis: {
            // Re-reads the whole vector and replaces one component, so other tweens or game code
            // can move the remaining axes at the same time.
            out = Read(r);  // may run a getter
            Record& rr = records_[i];
            out.v[static_cast<int>(info_[i].param[0])] = rr.from[0] + (rr.to[0] - rr.from[0]) * e;
            Write(rr, out);
            return;
        }
        case Shape::Jump: {
            // An end provider is asked again at each application, so the landing point can follow
            // a moving target. The hop is added to y on top of the straight path.
            Vector3 end{r.to[0], r.to[1], r.to[2]};
            if (r.flags & td::kHasEndProvider) {
                Hooks* h = HooksIfAny(r);
                if (h && h->endProvider) end = h->endProvider();  // may run user code
            }
            Record& rr = records_[i];
            const Vector3 from{rr.from[0], rr.from[1], rr.from[2]};
            Vector3 p = Vector3::LerpUnclamped(from, end, e);
            p.y += tween_waves::HopHeight(e, info_[i].param[0], info_[i].param[1]);
            Write(rr, Value4::Of(p));
            return;
        }
        case Shape::Slerp: {
            const Quaternion a{r.from[0], r.from[1], r.from[2], r.from[3]};
            const Quaternion b{r.to[0], r.to[1], r.to[2], r.to[3]};
            out = Value4::Of(Quaternion::SlerpUnclamped(a, b, e));
            break;
        }
        case Shape::RotateBy:
            out = Value4::Of(
                TurnedBy(r, e, info_[i].param[0], r.sink == Sink::Rotation || r.sink == Sink::LocalRotation));
            break;
        case Shape::Punch: {
            const float w = tween_waves::PunchWave(e, info_[i].param[0], info_[i].param[1]);
            // A punch treats `to` as an offset scaled by the wave, not as an end value: the target
            // is back at `from` wherever the wave is 0.
            for (int k = 0; k < 4; ++k) out.v[k] = r.from[k] + r.to[k] * w;
            break;
        }
        case Shape::PunchRotation: {
            const float w = tween_waves::PunchWave(e, info_[i].param[0], info_[i].param[1]);
            const Quaternion a{r.from[0], r.from[1], r.from[2], r.from[3]};
            out = Value4::Of((a * Quaternion::Euler(r.to[0] * w, r.to[1] * w, r.to[2] * w)).normalized());
            break;
        }
    }
    Write(records_[i], out);
}

// ---------------------------------------------------------------- life

void TweenManager::Invoke(std::function<void()>& fn, bool) {
    if (!fn) return;
    // A copy: the callback may replace or destroy its own slot.
    std::function<void()> call = fn;
    try {
        call();
    } catch (const std::exception& ex) {
        LogException(ex);
    } catch (...) {
        LogError("Tween: a callback threw something that is not a std::exception");
    }
}

namespace {
// A GameObject behind `h` that is alive and not on its way out.
bool Living(Handle h, bool isTransform) {
    Object* o = Object::Resolve(h);
    if (!o) return false;
    const GameObject* go = isTransform ? static_cast<Transform*>(o)->gameObject() : static_cast<GameObject*>(o);
    return go && !go->destroyQueued();
}
}  // namespace

// Tests both the animated Transform and the linked GameObject; a handle index of 0 means that
// guard is not in use. False tells the caller to kill the tween without completing it.
bool TweenManager::GuardAlive(uint32_t i) {
    if (!(records_[i].flags & td::kGuarded)) return true;
    const td::Info& in = info_[i];
    if (in.object.index != 0 && !Living(in.object, true)) return false;
    if (in.link.index != 0 && !Living(in.link, false)) return false;
    return true;
}

// Marks the record dead and leaves it in place, so indices stay valid during a walk. With
// `complete` set, the tween first jumps to its end, unless it has already completed, which keeps
// onComplete from running twice.
void TweenManager::KillRecord(uint32_t i, bool complete) {
    if (records_[i].flags & td::kDead) return;
    if (complete && !(records_[i].flags & td::kComplete)) {
        CompleteRecord(i);
        // Completion may already have killed it through kAutoKill or a callback. Going on would
        // count it twice in deadCount_ and run onKill again.
        if (records_[i].flags & td::kDead) return;
    }
    Record& r = records_[i];
    // Set before onKill runs, so a callback that kills the same tween returns at the first check.
    r.flags = static_cast<uint16_t>((r.flags | td::kDead) & ~td::kPlaying);
    ++deadCount_;
    firstDead_ = std::min(firstDead_, i);
    if (Hooks* h = HooksIfAny(r)) Invoke(h->onKill, true);
}

// Jumps to the final value and then runs onUpdate, onComplete and, with kAutoKill, onKill, in that
// order. A tween that never started reads its start value first; one whose object is gone is
// killed and writes nothing.
void TweenManager::CompleteRecord(uint32_t i) {
    if (records_[i].flags & (td::kDead | td::kComplete)) return;
    if (!GuardAlive(i)) {
        KillRecord(i, false);
        return;
    }
    if (!(records_[i].flags & td::kStarted)) StartRecord(i);
    {
        Record& r = records_[i];
        td::Info& in = info_[i];
        in.delayLeft = 0.0f;
        // Selects the last cycle, whose direction decides the final value. A Yoyo with 2 loops
        // gets loopsDone = 1, which is odd, and so ends at progress 0, back at its start. Endless
        // tweens (negative loops) finish in the direction of their current cycle.
        if (in.loops >= 0) in.loopsDone = static_cast<uint32_t>(in.loops > 0 ? in.loops - 1 : 0);
        r.elapsed = r.duration;
        const bool backwards = r.loopType == LoopType::Yoyo && (in.loopsDone & 1u);
        Apply(i, EasedAt(r, backwards ? 0.0f : 1.0f));
    }
    {
        Record& r = records_[i];
        ++info_[i].loopsDone;
        // Flagged complete before the callbacks, so completing it again from inside one does
        // nothing.
        r.flags = static_cast<uint16_t>((r.flags | td::kComplete) & ~(td::kPlaying | td::kDelayed | td::kBackward));
    }
    if (Hooks* h = HooksIfAny(records_[i])) {
        if (records_[i].flags & td::kHasUpdateHook) Invoke(h->onUpdate, false);
    }
    if (Hooks* h = HooksIfAny(records_[i])) Invoke(h->onComplete, true);
    if ((records_[i].flags & td::kAutoKill) && !(records_[i].flags & td::kDead)) KillRecord(i, false);
}

// Rewinds to the first cycle and puts the full delay back. kStarted stays set, so the tween
// replays from the start value it captured the first time instead of reading a new one, and that
// value is written at once, before the delay runs out.
void TweenManager::RestartRecord(uint32_t i, bool play) {
    if (records_[i].flags & td::kDead) return;
    if (!GuardAlive(i)) {
        KillRecord(i, false);
        return;
    }
    Record& r = records_[i];
    r.elapsed = 0.0f;
    info_[i].loopsDone = 0;
    info_[i].delayLeft = info_[i].delay;
    r.flags = static_cast<uint16_t>(r.flags & ~(td::kComplete | td::kBackward | td::kDelayed));
    if (info_[i].delay > 0.0f) r.flags |= td::kDelayed;
    r.flags = static_cast<uint16_t>(play ? (r.flags | td::kPlaying) : (r.flags & ~td::kPlaying));
    if (r.flags & td::kStarted) Apply(i, EasedAt(r, 0.0f));
}

// The general path for one record and one frame: guards, delay, first start, cycle count, then the
// value. Paused, completed and dead tweens return at the first test.
void TweenManager::Step(uint32_t i, float scaled, float unscaled) {
    Record& r = records_[i];
    if ((r.flags & (td::kDead | td::kComplete | td::kPlaying)) != td::kPlaying) return;
    if ((r.flags & td::kGuarded) && !GuardAlive(i)) {
        KillRecord(i, false);
        return;
    }
    float dt = (r.flags & td::kUnscaled) ? unscaled : scaled;
    if (r.flags & td::kDelayed) {
        td::Info& in = info_[i];
        in.delayLeft -= dt;
        if (in.delayLeft > 0.0f) return;
        // Time left over from the delay goes to the tween: 0.25 s of delay and a 0.5 s frame leave
        // 0.25 s of movement, so timing does not depend on the frame rate.
        dt = -in.delayLeft;
        in.delayLeft = 0.0f;
        r.flags = static_cast<uint16_t>(r.flags & ~td::kDelayed);
    }
    if (!(r.flags & td::kStarted)) StartRecord(i);
    Record& s = records_[i];
    s.elapsed += dt;
    if (s.duration <= 0.0f) {
        CompleteRecord(i);
        return;
    }
    if (s.elapsed >= s.duration) {
        // A long frame can cover several cycles. With duration 1 and elapsed 2.5, two are counted:
        // a tween of 2 loops completes, while one of 3 continues in its third cycle at 0.5. The
        // cap keeps the conversion to an integer in range when the duration is tiny.
        const double ratio = static_cast<double>(s.elapsed) / static_cast<double>(s.duration);
        const uint64_t cycles = ratio >= 1e9 ? uint64_t{1000000000} : static_cast<uint64_t>(ratio);
        td::Info& in = info_[i];
        if (in.loops >= 0 && uint64_t{in.loopsDone} + cycles >= static_cast<uint64_t>(in.loops)) {
            CompleteRecord(i);
            return;
        }
        in.loopsDone += static_cast<uint32_t>(cycles);
        s.elapsed = std::fmod(s.elapsed, s.duration);
        const bool backward = s.loopType == LoopType::Yoyo && (in.loopsDone & 1u);
        // The direction is kept as a flag, so later frames of this cycle, including those on
        // Update's short paths, need not look at the loop count.
        s.flags = static_cast<uint16_t>(backward ? (s.flags | td::kBackward) : (s.flags & ~td::kBackward));
    }
    float position = s.elapsed / s.duration;
    if (s.flags & td::kBackward) position = 1.0f - position;
    Apply(i, EasedAt(s, position));
    if (records_[i].flags & td::kHasUpdateHook) {
        if (Hooks* h = HooksIfAny(records_[i])) Invoke(h->onUpdate, false);
    }
}

// The other common case, out of the frame walk's loop: a started turn of a Transform in mid-cycle
// (spinning pick-ups), with the guards of Step() and the write of Apply(), the object resolved once.
// False: not the plain case after all; Step() takes it.
bool TweenManager::StepTurn(uint32_t i, float dt) {
    // Spinners come in runs, their Transforms all over the heap: ask for the one a few records ahead
    // (a prefetch never faults, so a target that died is harmless).
    if (i + 8 < records_.size() && (records_[i + 8].flags & td::kPlainTurn)) {
        const char* ahead = static_cast<const char*>(records_[i + 8].target);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
        __builtin_prefetch(ahead + 128);
    }
    Record& r = records_[i];
    // Kept in a local until all checks have passed. After a false return Step adds the same dt to
    // r.elapsed, so storing it early would advance the tween twice.
    const float elapsed = r.elapsed + dt;
    if (!(elapsed < r.duration)) return false;
    const td::Info& in = info_[i];
    auto* t = static_cast<Transform*>(Object::Resolve(in.object));
    const GameObject* go = t ? t->gameObject() : nullptr;
    if (!go || go->destroyQueued() || (in.link.index != 0 && !Living(in.link, false))) return false;
    float position = elapsed / r.duration;
    if (r.flags & td::kBackward) position = 1.0f - position;
    const Quaternion q = TurnedBy(r, Evaluate(r.ease, position), in.param[0], true);
    r.elapsed = elapsed;
    if (r.sink == Sink::Rotation) t->setRotation(q);
    else t->setLocalRotation(q);
    return true;
}

// The third: a started one-axis move in mid-cycle (bobbing and rising items), with the guards of Step()
// and the read, write and arithmetic of Apply(), the object resolved once. Nothing changes before it
// knows it is the plain case; false leaves the frame to Step().
bool TweenManager::StepAxis(uint32_t i, float dt) {
    Record& r = records_[i];
    const float elapsed = r.elapsed + dt;
    if (!(elapsed < r.duration)) return false;
    const td::Info& in = info_[i];
    Transform* t = nullptr;
    // A raw Vector3 target has no Transform, so t stays null, and the switch below uses it only
    // for the other sinks.
    if (r.sink != Sink::Vector3Ptr) {
        t = static_cast<Transform*>(Object::Resolve(in.object));
        if (!t || t->gameObject()->destroyQueued()) return false;
    }
    if (in.link.index != 0 && !Living(in.link, false)) return false;
    float position = elapsed / r.duration;
    if (r.flags & td::kBackward) position = 1.0f - position;
    const float e = Evaluate(r.ease, position);
    r.elapsed = elapsed;
    const int axis = static_cast<int>(in.param[0]);
    const float value = r.from[0] + (r.to[0] - r.from[0]) * e;
    Value4 out;
    switch (r.sink) {
        case Sink::Vector3Ptr: {
            auto* v = static_cast<Vector3*>(r.target);
            out = Value4::Of(*v);
            out.v[axis] = value;
            *v = out.vec();
            return true;
        }
        case Sink::Position:
            out = Value4::Of(t->position());
            out.v[axis] = value;
            t->setPosition(out.vec());
            return true;
        case Sink::LocalPosition:
            out = Value4::Of(t->localPosition());
            out.v[axis] = value;
            t->setLocalPosition(out.vec());
            return true;
        // This can only be LocalScale, as Create gives kPlainAxis to no sink beyond the four
        // vector ones.
        default:
            out = Value4::Of(t->localScale());
            out.v[axis] = value;
            t->setLocalScale(out.vec());
            return true;
    }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // A nested pass would compact the arrays while the outer loop still walks them by index.
    if (updating_) {
        LogError("TweenManager::Update was called from inside a tween callback; ignored (did a callback step the world?)");
        return;
    }
    updating_ = true;
    const float scaled = deltaTime >= 0.0f ? deltaTime : 0.0f;  // also drops NaN
    const float unscaled = unscaledDeltaTime >= 0.0f ? unscaledDeltaTime : 0.0f;
    // Tweens created by callbacks during this pass start in the next one.
    const uint32_t count = static_cast<uint32_t>(records_.size());
    // One comparison checks five flags: playing and started must be set, while dead, complete and
    // delayed must be clear. The three masks below likewise demand the plain flag together with no
    // curve and no update hook.
    constexpr uint16_t kSteadyMask = td::kDead | td::kComplete | td::kPlaying | td::kStarted | td::kDelayed;
    constexpr uint16_t kSteady = td::kPlaying | td::kStarted;
    constexpr uint16_t kPlainMask = td::kPlainMove | td::kHasCurve | td::kHasUpdateHook;
    constexpr uint16_t kTurnMask = td::kPlainTurn | td::kHasCurve | td::kHasUpdateHook;
    constexpr uint16_t kAxisMask = td::kPlainAxis | td::kHasCurve | td::kHasUpdateHook;
    for (uint32_t i = 0; i < count; ++i) {
        Record& r = records_[i];
        const uint16_t f = r.flags;
        if ((f & kSteadyMask) == kSteady && (f & kPlainMask) == td::kPlainMove) {
            // The common case written out: a started move in mid-cycle. No
            // user code, no dispatch; everything is read before the write,
            // which the compiler must assume could land inside the record.
            const float elapsed = r.elapsed + ((f & td::kUnscaled) ? unscaled : scaled);
            if (elapsed < r.duration) {
                float position = elapsed / r.duration;
                if (f & td::kBackward) position = 1.0f - position;
                const float e = Evaluate(r.ease, position);
                const Vector3 out{r.from[0] + (r.to[0] - r.from[0]) * e, r.from[1] + (r.to[1] - r.from[1]) * e,
                                  r.from[2] + (r.to[2] - r.from[2]) * e};
                if (r.sink == Sink::Vector3Ptr) {
                    r.elapsed = elapsed;
                    *static_cast<Vector3*>(r.target) = out;
                    continue;
                }
                // A Transform without a link: its own life is the only guard.
                const td::Info& in = info_[i];
                // Linked tweens, ended cycles and dying objects fall through to Step with
                // r.elapsed untouched.
                if (in.link.index == 0) {
                    if (auto* t = static_cast<Transform*>(Object::Resolve(in.object))) {
                        if (!t->gameObject()->destroyQueued()) {
                            r.elapsed = elapsed;
                            if (r.sink == Sink::Position) t->setPosition(out);
                            else if (r.sink == Sink::LocalPosition) t->setLocalPosition(out);
                            else t->setLocalScale(out);
                            continue;
                        }
                    }
                }
            }
        } else if ((f & kSteadyMask) == kSteady && (f & kTurnMask) == td::kPlainTurn) {
            if (StepTurn(i, (f & td::kUnscaled) ? unscaled : scaled)) continue;
        } else if ((f & kSteadyMask) == kSteady && (f & kAxisMask) == td::kPlainAxis) {
            if (StepAxis(i, (f & td::kUnscaled) ? unscaled : scaled)) continue;
        }
        Step(i, scaled, unscaled);
    }
    Compact();
    updating_ = false;
}

// ---------------------------------------------------------------- queries

int TweenManager::KillTweensOf(const void* key, bool complete) {
    int n = 0;
    const uint32_t count = static_cast<uint32_t>(records_.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (info_[i].key != key || (records_[i].flags & td::kDead)) continue;  // the key first: one array
        KillRecord(i, complete);
        ++n;
    }
    return n;
}

// A tween whose guarded object is gone is killed instead of completed, but still counts in the
// result.
int TweenManager::CompleteTweensOf(const void* key) {
    int n = 0;
    const uint32_t count = static_cast<uint32_t>(records_.size());
    for (uint32_t i = 0; i < count; ++i) {
        if ((records_[i].flags & (td::kDead | td::kComplete)) || info_[i].key != key) continue;
        CompleteRecord(i);
        ++n;
    }
    return n;
}

// Paused and delayed tweens count as tweening; completed ones do not, even if they are kept for a
// restart.
bool TweenManager::IsTweening(const void* key) const {
    for (size_t i = 0; i < records_.size(); ++i)
        if (!(records_[i].flags & (td::kDead | td::kComplete)) && info_[i].key == key) return true;
    return false;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const uint32_t count = static_cast<uint32_t>(records_.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (records_[i].flags & td::kDead) continue;
        KillRecord(i, complete);
        ++n;
    }
    return n;
}

// Dead records stay in the array until Compact, so they are subtracted. Paused tweens and
// completed ones that were not killed are included.
int TweenManager::ActiveCount() const { return static_cast<int>(records_.size() - deadCount_); }

}  // namespace engine
