/*
 * Compares the floor with what was remembered from the frame before and turns the differences into
 * sounds, floating texts and puffs. LateUpdate ages the marks already shown, runs the Follow
 * methods, which add new marks and store the new values, and draws last. The first pass only takes
 * a baseline for the stack, the money and the landings, since started_ is set after them. Zones
 * are the exception: Start collects them with their prices, and none is added later.
 */
#include "feel/shop_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "customers/counter_producer.h"
#include "customers/new_counter_producer.h"
#include "feel/game_sound.h"
#include "floor/collector.h"
#include "floor/floor_money.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "floor/producer.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "flow/ui_game_resource.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_painter.h"
#include "upgrades/unlock_area.h"

ENGINE_REGISTER_COMPONENT(ShopFeedback);

namespace {

constexpr float kPutStreakSeconds = 0.6f;  // a pause this long starts the put-down pitch again
constexpr float kPopRise = 170.0f;         // pixels at the 1920 reference height
const engine::Color kPopGold{1.0f, 0.84f, 0.22f, 1.0f};
const engine::Color kPopShade{0.25f, 0.16f, 0.02f, 0.85f};

// The laundry's stations (those of the parts chain are not followed).
template <class Fn> void ForEachProducer(ProducerManager& m, Fn fn) {
    // Generic because the three lists hold references to different classes; fn gets each one as a
    // Producer.
    auto each = [&](auto& list) {
        for (auto& ref : list)
            if (Producer* p = ref.get(); p && p->isActiveAndEnabled()) fn(*p);
    };
    each(m.WashingMachinesList());
    each(m.CounterProducersList());
    each(m.NewCounterProducersList());
}

// Takes the last entry that still exists as the top one, skipping empty references; without any,
// the fallback position is used.
engine::Vector3 TopOf(const std::vector<engine::Ref<engine::GameObject>>& items, const engine::Vector3& fallback) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (const engine::GameObject* go = it->get()) return go->transform()->position();
    return fallback;
}

}  // namespace

void ShopFeedback::Start() {
    // The present price is the baseline, so what was paid off earlier makes no sound. Inactive
    // zones are included and are followed from the start.
    for (UnlockArea* zone : engine::FindObjectsOfType<UnlockArea>(true)) zones_.emplace_back(zone, zone->RestGoldForUnlock);
}

void ShopFeedback::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // Ageing comes before the Follow methods, so a mark added this frame is drawn at age 0.
    Age(pops_, kPopSeconds);
    Age(puffs_, kPuffSeconds);
    sincePut_ += dt;
    sinceTick_ += dt;
    FollowStack();
    FollowMachines();
    FollowPayments();
    FollowMoney();
    FollowZones();
    FollowLandings();
    // Must stay behind the Follow methods: set earlier, a stack or balance that exists at the
    // start would sound as if just gained.
    started_ = true;
    Draw();
}

void ShopFeedback::OnDisable() {
    // The hums loop, so each handle has to be stopped before the map forgets it. With the map
    // empty, a later LateUpdate starts new ones for machines still at work.
    for (auto& [key, hum] : hums_) GameSound::StopHum(hum.second);
    hums_.clear();
}

void ShopFeedback::FollowStack() {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    const ::Collector* c = player ? player->Collector() : nullptr;
    const int hand = c ? c->ItemsCountInHand() : 0;
    // The index counts from 0: growing from 2 items to 3 plays PickUp(2). Several items gained in
    // one frame make one sound.
    if (started_ && hand > hand_) GameSound::PickUp(hand - 1);
    if (started_ && hand < hand_) {
        // Put-downs 0.2 seconds apart play 0, 1, 2; one that comes more than 0.6 seconds after the
        // last begins at 0 again.
        if (sincePut_ > kPutStreakSeconds) putStreak_ = 0;
        GameSound::PutDown(putStreak_++);
        sincePut_ = 0.0f;
    }
    hand_ = hand;
}

void ShopFeedback::FollowMachines() {
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    std::vector<const WashingMachine*>& working = working_;
    working.clear();
    if (producers)
        for (auto& ref : producers->WashingMachinesList())
            if (WashingMachine* m = ref.get(); m && m->isActiveAndEnabled() && m->IsWorking()) {
                working.push_back(m);
                // The lookup keeps it to one hum per machine, however many frames it works. The
                // Ref beside the pointer key tells later whether the machine still exists.
                if (!hums_.count(m)) hums_[m] = {engine::Ref<WashingMachine>(m), GameSound::StartHum()};
            }
    for (auto it = hums_.begin(); it != hums_.end();) {
        // A hum ends when its machine is gone, disabled or idle. Without a producer manager
        // `working` is empty, so all of them end.
        if (it->second.first && std::find(working.begin(), working.end(), it->first) != working.end()) {
            ++it;
            continue;
        }
        GameSound::StopHum(it->second.second);
        // erase returns the next entry, which is why only the branch above advances the iterator.
        it = hums_.erase(it);
    }
}

void ShopFeedback::FollowPayments() {
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    if (!producers) return;
    for (auto& ref : producers->NewCounterProducersList()) {
        const NewCounterProducer* counter = ref.get();
        if (!counter) continue;
        int& seen = payments_[counter];  // a counter seen for the first time rings for all it has begun
        // Rings once per payment, not once per frame: with 2 seen and 4 begun it rings twice.
        // `seen` refers into the map, so the loop also updates the stored count.
        for (; seen < counter->PaymentsBegun(); ++seen, ++registersRung_) GameSound::Register();
    }
}

void ShopFeedback::FollowMoney() {
    const GoldManager* gold = FloorMoney::Manager();
    if (!gold) return;
    const long long money = gold->NowMoney();
    GameManager* gm = GameManager::Instance();
    if (started_ && money > money_) {
        GameSound::Coin();
        // The rise since the last frame: 100 to 130 shows as +30. Merging leaves the pop's age
        // alone, so the window runs from its first credit: one at age 0.3 takes the amount, one at
        // 0.5 gets a new pop beside it.
        const int amount = static_cast<int>(money - money_);
        // Bundles credited one after another count up on one pop instead of piling pops on each other.
        if (!pops_.empty() && pops_.back().age < kPopMergeSeconds)
            pops_.back().amount += amount;
        else if (::Player* player = gm->Player()) {
            // The position is copied, so the pop stays where the money came in while the player
            // walks on.
            pops_.push_back({player->transform()->position(), 0.0f, amount});
            labelsStale_ = true;  // looked up when the pop is drawn: a headless run never pays for the search
        }
        // Looked for once, not at every credit: a search walks every component of the scene.
        if (!counter_) counter_ = engine::FindObjectOfType<UIGameResource>();
        if (UIGameResource* counter = counter_.get()) {
            // The earlier punch is finished first, so two of them never work on the counter's
            // scale together.
            pulse_.Complete();
            pulse_ = engine::Tweens::PunchScale(counter->transform(), {0.16f, 0.16f, 0}, 0.3f, 6, 0.6f);
            pulse_.SetLink(counter->gameObject());
        }
    }
    // Stored on every pass, also when money was spent, so the next credit is measured from the
    // lower balance.
    money_ = money;
}

void ShopFeedback::FollowZones() {
    for (auto& [zone, lastPrice] : zones_) {
        const UnlockArea* z = zone.get();
        if (!z) continue;
        const int price = z->RestGoldForUnlock;
        // Reaching 0 plays the fanfare once, as lastPrice is 0 from then on. Drops that come too
        // soon after a tick are silent and are not made up for later.
        if (price < lastPrice) {
            if (price <= 0) {
                GameSound::Fanfare();
            } else if (sinceTick_ >= kTickSeconds) {
                GameSound::Tick();
                sinceTick_ = 0.0f;
            }
        }
        lastPrice = price;
    }
}

void ShopFeedback::FollowLandings() {
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    if (!producers) return;
    ForEachProducer(*producers, [&](Producer& p) {
        const Counts now{p.ExpressionInputCount(), p.NowOutputAreaCount()};
        // A station seen for the first time is entered with its present counts, so one that
        // appears with items already on it makes no puffs. For a known station try_emplace leaves
        // the old counts in place for the comparison.
        auto [it, fresh] = landed_.try_emplace(&p, now);
        if (!fresh && started_) {
            // Only a net rise shows: several items landing in one frame make one puff per area,
            // and one landing as another leaves makes none.
            if (now.input > it->second.input) puffs_.push_back({TopOf(p.InputAreaItemList(), p.GetInputAreaPosition())});
            if (now.output > it->second.output) puffs_.push_back({TopOf(p.OutputAreaItemList(), p.GetOutputAreaPosition())});
        }
        it->second = now;
    });
}

void ShopFeedback::Age(std::vector<Mark>& marks, float seconds) const {
    const float dt = engine::Time::deltaTime();
    for (Mark& m : marks) m.age += dt;
    // The remaining marks keep their order, so the back of pops_ is still the newest, which
    // merging in FollowMoney relies on.
    std::erase_if(marks, [seconds](const Mark& m) { return m.age >= seconds; });
}

// How far a pop rising from (x, y) by `rise` pixels must move so that no
// world label lies on its way: the shortest move, sideways, up or down, that
// clears every label and stays on the screen (its way just beside, above or
// below labels); 0 when its way is clear or no move clears it. Sideways
// alone, a pop by a counter at the screen's edge had to pass every label of
// the next counter, a third of the screen away.
engine::Vector2 ShopFeedback::PopShift(float x, float y, float rise, float width, float height,
                                       const engine::ScreenProjector& view, float w, float h) const {
    std::vector<feel::ScreenBox> boxes;
    for (const auto& ref : labels_) {
        feel::ScreenBox b;
        // A label faded to almost nothing does not count as an obstacle.
        if (const engine::TextMesh* label = ref.get(); label && label->isActiveAndEnabled() && label->color.a > 0.02f &&
                                                        feel::LabelBox(*label, view, h, b))
            boxes.push_back(b);
    }
    const float gap = height * 0.1f;
    // The box covers the whole rise, not just the start: with y = 200, height 40 and rise 100 it
    // reaches from 180 to 320.
    const float left = x - width / 2, right = x + width / 2, bottom = y - height / 2, top = y + rise + height / 2;
    // Each label offers four moves that put the way just past one of its sides, and 0 stands for
    // not moving on that axis. With a label starting at 300, right = 340 and gap = 4, dx is -44
    // and the right edge ends at 296.
    std::vector<float> xs{0.0f}, ys{0.0f};
    for (const feel::ScreenBox& b : boxes) {
        xs.push_back(b.x0 - gap - right);
        xs.push_back(b.x1 + gap - left);
        ys.push_back(b.y0 - gap - top);
        ys.push_back(b.y1 + gap - bottom);
    }
    std::vector<engine::Vector2> moves;
    moves.reserve(xs.size() * ys.size());
    for (const float dx : xs)
        for (const float dy : ys) moves.push_back({dx, dy});
    // Two labels give 5 by 5 = 25 pairs. Sorted by length, the first that fits is the shortest,
    // and no move at all is tried before the rest.
    std::stable_sort(moves.begin(), moves.end(), [](engine::Vector2 a, engine::Vector2 b) {
        return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
    });
    for (const engine::Vector2 d : moves) {
        const feel::ScreenBox way{left + d.x, bottom + d.y, right + d.x, top + d.y};
        // This also rejects the zero move when the way itself leaves the screen.
        if (way.x0 < 0 || way.x1 > w || way.y0 < 0 || way.y1 > h) continue;
        if (std::none_of(boxes.begin(), boxes.end(), [&](const feel::ScreenBox& b) { return b.Overlaps(way); }))
            return d;
    }
    return {};
}

void ShopFeedback::Draw() {
    // Cleared before the early return, so DrawnPops does not go on reporting boxes when nothing is
    // drawn.
    drawnPops_.clear();
    ImDrawList* list = engine::Gui::OverlayDrawList();
    engine::Camera* camera = engine::Camera::main();
    if (!list || !camera || (pops_.empty() && puffs_.empty())) return;
    const engine::RenderCamera lens = camera->ToRenderCamera();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::ScreenProjector view(lens, w, h);
    const float k = engine::Canvas::ReferenceScale(w, h);  // the screen's scale of the interface's layout
    engine::UiPainter paint(list, w, h);
    // One search serves all pops until a new one begins; merged credits do not cause another.
    if (labelsStale_ && !pops_.empty()) {
        labels_.clear();
        for (engine::TextMesh* label : engine::FindObjectsOfType<engine::TextMesh>()) labels_.emplace_back(label);
        labelsStale_ = false;
    }
    for (const Mark& puff : puffs_) {
        const engine::Vector3 p = camera->WorldToScreenPoint(puff.at);
        // A point behind the camera has no useful place on the screen.
        if (p.z <= 0) continue;
        const float t = puff.age / kPuffSeconds;
        const float spread = (18.0f + 42.0f * t) * k, radius = (9.0f + 8.0f * t) * k;
        for (int i = 0; i < 6; ++i) {
            // Six dots, 60 degrees apart, on a ring flattened to 0.55 of its width. It widens from
            // 18 to 60 units, times k, while the dots fade.
            const float a = 6.2831853f * i / 6.0f + 0.4f;
            const engine::Vector2 c{p.x + std::cos(a) * spread, p.y + std::sin(a) * spread * 0.55f};
            paint.FillRect({c.x - radius, c.y - radius, 2 * radius, 2 * radius}, {1, 1, 1, 0.75f * (1.0f - t)}, radius);
        }
    }
    for (const Mark& pop : pops_) {
        const engine::Vector3 p = camera->WorldToScreenPoint(pop.at + engine::Vector3{0, ShopFeedback::kPopHeight, 0});
        if (p.z <= 0) continue;
        const float t = pop.age / kPopSeconds;
        // Opaque for the first 60 percent of its life, then a straight fade: at t = 0.8 alpha is
        // 0.5.
        const float alpha = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        // Swells from 60 to 100 by t = 0.15, then shrinks to 83 at the end.
        const float size = (t < 0.15f ? 60.0f + 40.0f * t / 0.15f : 100.0f - 20.0f * (t - 0.15f)) * k;
        const std::string text = "+" + std::to_string(pop.amount);
        // Measured at the largest size, so the room kept clear does not change as the text swells
        // and shrinks.
        const engine::Vector2 widest = engine::Gui::MeasureText(text, 100.0f * k);
        const engine::Vector2 d = PopShift(p.x, p.y, kPopRise * k, widest.x, widest.y, view, w, h);
        // The rise slows towards its end: at t = 0.5 it has covered 0.75 of the way.
        const engine::Vector2 at{p.x + d.x, p.y + d.y + kPopRise * k * (1.0f - (1.0f - t) * (1.0f - t))};
        const engine::Vector2 drawn = engine::Gui::MeasureText(text, size);
        drawnPops_.push_back({at.x - drawn.x / 2, at.y - drawn.y / 2, at.x + drawn.x / 2, at.y + drawn.y / 2});
        engine::Color shade = kPopShade, gold = kPopGold;
        shade.a *= alpha;
        gold.a *= alpha;
        // The shade goes first, a little right and down, so the gold text lies over it.
        paint.DrawTextAt(at + engine::Vector2{3 * k, -4 * k}, text, size, shade, engine::TextAnchor::MiddleCenter);
        paint.DrawTextAt(at, text, size, gold, engine::TextAnchor::MiddleCenter);
    }
}
