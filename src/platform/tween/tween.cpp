/*
 * Carries out handle operations by looking the record up afresh in each call: the handle resolves
 * its manager, the manager finds the record by slot and generation, and a dead record counts as
 * missing. Setters then write the record itself or the info and hooks beside it, while Complete,
 * Kill, Restart and Rewind pass the record's index to the manager, which does the work. Some
 * settings are mirrored in flag bits that the manager tests, so a setter has to keep both in step.
 */
#include "platform/tween/tween.h"

#include <cmath>  // isfinite

#include "platform/game_object.h"  // SetLink keeps the object's handle
#include "platform/log.h"
#include "platform/tween/tween_manager.h"

namespace engine {

namespace td = tween_detail;

TweenManager* Tween::manager() const { return TweenManager::Resolve(manager_, managerGeneration_); }

namespace {
// The live record a handle names, with its manager; null when dead or unset.
struct Live {
    TweenManager* m = nullptr;
    td::Record* r = nullptr;
    explicit operator bool() const { return r != nullptr; }
};
}  // namespace

// Declares `var` and fills it when the handle's record exists and is not marked dead; killed
// records stay in the tables until the manager compacts them, so finding one is not enough. The
// pointers hold only until a tween is created or the tables are compacted, so they must not be
// kept across user code.
#define TWEEN_LIVE(var)                                                \
    Live var;                                                          \
    if (TweenManager* m_ = manager()) {                                \
        td::Record* r_ = m_->Find(*this);                              \
        if (r_ && !(r_->flags & td::kDead)) var = Live{m_, r_};        \
    }

bool Tween::IsActive() const {
    TWEEN_LIVE(l);
    return static_cast<bool>(l);
}

bool Tween::IsPlaying() const {
    TWEEN_LIVE(l);
    return l && (l.r->flags & td::kPlaying) && !(l.r->flags & td::kComplete);
}

bool Tween::IsComplete() const {
    TWEEN_LIVE(l);
    return l && (l.r->flags & td::kComplete);
}

float Tween::Duration() const {
    TWEEN_LIVE(l);
    return l ? l.r->duration : 0.0f;
}

float Tween::Elapsed() const {
    TWEEN_LIVE(l);
    return l ? l.r->elapsed : 0.0f;
}

int Tween::CompletedLoops() const {
    TWEEN_LIVE(l);
    // The mask drops the top bit so that an endless tween's count cannot turn negative as an int.
    return l ? static_cast<int>(l.m->InfoOf(*l.r).loopsDone & 0x7FFFFFFFu) : 0;
}

Tween Tween::SetEase(Ease ease) const {
    TWEEN_LIVE(l);
    if (l) {
        l.r->ease = ease;
        // Only the flag is cleared; a curve set earlier stays in the hooks but is no longer
        // consulted.
        l.r->flags = static_cast<uint16_t>(l.r->flags & ~td::kHasCurve);
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
    TWEEN_LIVE(l);
    if (!l) return *this;
    if (curve.empty()) {
        LogError("Tween: the easing curve has no keys; keeping the easing function");
        return *this;
    }
    l.m->HooksOf(*l.r).curve = curve;
    l.r->flags |= td::kHasCurve;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TWEEN_LIVE(l);
    if (!l) return *this;
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    l.m->InfoOf(*l.r).delay = seconds;
    // Once the tween has started, a new delay waits for the next restart, which reloads it. Before
    // that it also becomes the time left.
    if (!(l.r->flags & td::kStarted)) {
        l.m->InfoOf(*l.r).delayLeft = seconds;
        l.r->flags = static_cast<uint16_t>(seconds > 0.0f ? (l.r->flags | td::kDelayed) : (l.r->flags & ~td::kDelayed));
    }
    return *this;
}

Tween Tween::SetLoops(int cycles, LoopType type) const {
    TWEEN_LIVE(l);
    if (!l) return *this;
    // Zero would mean no run at all, so it becomes 1; a negative count becomes -1, endless.
    l.m->InfoOf(*l.r).loops = cycles < 0 ? -1 : (cycles == 0 ? 1 : cycles);
    l.r->loopType = type;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    TWEEN_LIVE(l);
    if (l) l.r->flags = static_cast<uint16_t>(autoKill ? (l.r->flags | td::kAutoKill) : (l.r->flags & ~td::kAutoKill));
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    TWEEN_LIVE(l);
    if (l) l.r->flags = static_cast<uint16_t>(ignore ? (l.r->flags | td::kUnscaled) : (l.r->flags & ~td::kUnscaled));
    return *this;
}

Tween Tween::SetTarget(const void* key) const {
    TWEEN_LIVE(l);
    if (l) l.m->InfoOf(*l.r).key = key;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    TWEEN_LIVE(l);
    if (!l) return *this;
    // Starting folds the offset into the stored end value, so changing the flag later could not
    // undo or redo it.
    if (l.r->flags & td::kStarted) {
        LogError("Tween: SetRelative after the tween started has no effect (set it when creating the tween)");
        return *this;
    }
    l.r->flags = static_cast<uint16_t>(relative ? (l.r->flags | td::kRelative) : (l.r->flags & ~td::kRelative));
    return *this;
}

Tween Tween::SetLink(GameObject* object) const {
    TWEEN_LIVE(l);
    if (!l) return *this;
    l.m->InfoOf(*l.r).link = object ? object->handle() : Handle{};
    // Dropping the link clears the guard only when no target object is recorded; a Transform tween
    // still needs its own life check.
    if (object) l.r->flags |= td::kGuarded;
    else if (l.m->InfoOf(*l.r).object.index == 0) l.r->flags = static_cast<uint16_t>(l.r->flags & ~td::kGuarded);
    return *this;
}

Until Tween::ToUntil() const {
    // The copy is a handle, so the predicate can outlive this object and the tween itself.
    const Tween self = *this;
    return Until{[self] { return !self.IsActive() || self.IsComplete(); }};
}

Tween Tween::OnComplete(std::function<void()> action) const {
    TWEEN_LIVE(l);
    if (l) l.m->HooksOf(*l.r).onComplete = std::move(action);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> action) const {
    TWEEN_LIVE(l);
    if (!l) return *this;
    const bool has = static_cast<bool>(action);
    l.m->HooksOf(*l.r).onUpdate = std::move(action);
    // Tweens with this flag are kept off the short paths in Update(), which do not call hooks.
    l.r->flags = static_cast<uint16_t>(has ? (l.r->flags | td::kHasUpdateHook) : (l.r->flags & ~td::kHasUpdateHook));
    return *this;
}

Tween Tween::OnKill(std::function<void()> action) const {
    TWEEN_LIVE(l);
    if (l) l.m->HooksOf(*l.r).onKill = std::move(action);
    return *this;
}

void Tween::Complete() const {
    TWEEN_LIVE(l);
    if (l) l.m->CompleteRecord(l.m->DenseOf(*this));
}

void Tween::Kill(bool complete) const {
    TWEEN_LIVE(l);
    if (l) l.m->KillRecord(l.m->DenseOf(*this), complete);
}

void Tween::Pause() const {
    TWEEN_LIVE(l);
    if (l) l.r->flags = static_cast<uint16_t>(l.r->flags & ~td::kPlaying);
}

void Tween::Play() const {
    TWEEN_LIVE(l);
    if (l && !(l.r->flags & td::kComplete)) l.r->flags |= td::kPlaying;
}

void Tween::Restart() const {
    TWEEN_LIVE(l);
    if (l) l.m->RestartRecord(l.m->DenseOf(*this), true);
}

void Tween::Rewind() const {
    TWEEN_LIVE(l);
    if (l) l.m->RestartRecord(l.m->DenseOf(*this), false);
}

#undef TWEEN_LIVE

}  // namespace engine
