#include "feel/guide.h"

#include <algorithm>
#include <cmath>

#include "floor/game_manager.h"
#include "flow/game_controller.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_painter.h"

ENGINE_REGISTER_COMPONENT(Guide);

namespace {

constexpr float kBounceHz = 1.6f;
constexpr float kBouncePixels = 26.0f;   // at the 1920-pixel reference height
constexpr float kFeetOffset = 150.0f;    // from the feet to the arrow's tip
constexpr float kEdgeMargin = 60.0f;     // a target this close to the top or bottom counts as off the screen
constexpr float kSideMargin = 170.0f;    // or to a side: the arrow and the station's sign would be cut there
constexpr float kPadArrowHeight = 2.4f;  // metres over a machine's pad: just over its count, clear of the stations up the screen
constexpr float kStillSpeed = 0.3f;      // metres per second under which the player counts as standing
constexpr float kTopBar = 230.0f;        // the money bar's band at the top of the screen
constexpr float kOverSize = 150.0f;      // the arrow over a target, tip to tail
constexpr float kFeetSize = 110.0f;      // the arrow at the feet
constexpr float kBelowGap = 30.0f;       // from the target's foot to a tip pointing up at it
const engine::Color kFill{1.0f, 0.80f, 0.18f, 1.0f};
const engine::Color kEdge{0.33f, 0.22f, 0.05f, 1.0f};

float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The stations the player can use: one more (an unlock) brings the guide back.
int Unlocked(const GuideView& v) {
    return static_cast<int>(v.dropOffs.size() + v.machines.size() + v.pickUps.size());
}

// Something on the floor the player could be doing: clothes left at a
// drop-off, clean clothes in a machine's output, or cash lying about.
bool WorkWaiting(const GuideView& v) {
    for (const GuideView::Station& d : v.dropOffs)
        if (d.outputCount > 0) return true;
    for (const GuideView::Station& m : v.machines)
        if (m.outputCount > 0) return true;
    return !v.cash.empty();
}

// How high over the target the arrow's tip hovers: a machine's pads lie below
// the stations further up the screen, so a tall arrow there reads as pointing at them.
float ArrowHeightFor(GuideStep step, float usual) {
    return step == GuideStep::Machine || step == GuideStep::MachineOutput ? std::min(usual, kPadArrowHeight) : usual;
}

bool CanPlay() {
    GameManager* gm = GameManager::Instance();
    if (gm && !gm->IsStartGameEntered) return true;
    GameController* game = GameController::Instance();
    return game && game->IsPlaying();
}

// An arrow with its tip at `tip` pointing along `dir` (screen pixels, y up), `size` its length.
void DrawArrow(engine::UiPainter& paint, engine::Vector2 tip, engine::Vector2 dir, float size, float alpha) {
    const engine::Vector2 side{-dir.y, dir.x};
    auto at = [&](float along, float across) { return tip - dir * (along * size) + side * (across * size); };
    auto shape = [&](float grow, const engine::Color& c) {
        engine::Color col = c;
        col.a *= alpha;
        const float g = grow / size;
        const std::vector<engine::Vector2> head{at(-g * 1.6f, 0), at(0.5f + g, 0.42f + g), at(0.5f + g, -0.42f - g)};
        const std::vector<engine::Vector2> shaft{at(0.45f, 0.17f + g), at(1.0f + g, 0.17f + g), at(1.0f + g, -0.17f - g),
                                                 at(0.45f, -0.17f - g)};
        const engine::Rect none(0, 0, 1, 1);
        paint.FillPolygon(shaft, none, nullptr, col);
        paint.FillPolygon(head, none, nullptr, col);
    };
    shape(size * 0.06f, kEdge);
    shape(0.0f, kFill);
}

}  // namespace

void Guide::Start() {
    buys_ = GuideBuySources::Find();
    memory_.Recall(fade_);
}

void Guide::LateUpdate() {
    ReadGuideView(GameManager::Instance(), buys_, view_);
    const GuideView& view = view_;
    const GuideTarget next = ChooseGuideTarget(view);
    if (next.step != target_.step || Flat(next.position, target_.position) > 0.5f) reached_ = false;
    target_ = next;
    const bool arrived = !reached_ && target_.step != GuideStep::None && Flat(view.player, target_.position) <= arriveDistance;
    reached_ = reached_ || arrived;
    const float dt = engine::Time::deltaTime();
    const bool still = Flat(view.player, lastPlayer_) <= kStillSpeed * dt;
    lastPlayer_ = view.player;
    fade_.NoteStall(still && WorkWaiting(view), dt);
    fade_.Update(target_.step, arrived, Unlocked(view), dt);
    memory_.Note(fade_);
    Place(view);
    Draw();
}

void Guide::Place(const GuideView& floor) {
    arrow_ = {};
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !CanPlay() || target_.step == GuideStep::None || fade_.Alpha() <= 0.0f) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float k = engine::Canvas::ReferenceScale(w, h);  // the screen's scale of the interface's layout
    const float height = ArrowHeightFor(target_.step, arrowHeight);
    const engine::RenderCamera lens = camera->ToRenderCamera();
    const engine::ScreenProjector view(lens, w, h);
    const engine::Vector3 above = view.WorldToScreenPoint(target_.position + engine::Vector3{0, height, 0});
    const engine::Vector3 ground = view.WorldToScreenPoint(target_.position);
    const float margin = kEdgeMargin * k, side = kSideMargin * k;
    const bool onScreen = ground.z > 0 && ground.x >= side && ground.x <= w - side && ground.y >= margin &&
                          ground.y <= h - margin;
    if (onScreen) {
        const float bounce = 0.5f * (1.0f + std::sin(engine::Time::time() * kBounceHz * 6.2831853f)) * kBouncePixels * k;
        // Over the target; under the money bar at the top it points up from below instead.
        if (above.y + (kOverSize + kBouncePixels) * k < h - kTopBar * k) {
            arrow_.tip = {above.x, above.y + bounce};
            arrow_.direction = {0, -1};
        } else {
            arrow_.tip = {ground.x, ground.y - kBelowGap * k - bounce};
            arrow_.direction = {0, 1};
        }
        arrow_.place = Arrow::Place::AtTarget;
        return;
    }
    const engine::Vector3 feet = view.WorldToScreenPoint(floor.player);
    engine::Vector2 toward{ground.x - feet.x, ground.y - feet.y};
    if (ground.z <= 0) toward = engine::Vector2{-toward.x, -toward.y};  // behind the camera the picture flips
    const float length = toward.magnitude();
    if (feet.z <= 0 || length < 1e-3f) return;
    arrow_.direction = toward / length;
    arrow_.tip = engine::Vector2{feet.x, feet.y} + arrow_.direction * (kFeetOffset * k);
    arrow_.place = Arrow::Place::AtFeet;
}

void Guide::Draw() const {
    if (arrow_.place == Arrow::Place::None) return;
    ImDrawList* list = engine::Gui::OverlayDrawList();
    if (!list) return;
    engine::UiPainter paint(list, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    const float k = engine::Canvas::ReferenceScale(static_cast<float>(engine::Screen::width()),
                                                   static_cast<float>(engine::Screen::height()));
    const float size = arrow_.place == Arrow::Place::AtTarget ? kOverSize : kFeetSize;
    DrawArrow(paint, arrow_.tip, arrow_.direction, size * k, fade_.Alpha());
}

void Guide::Reflect(engine::Reflector& r) {
    r.Field("arriveDistance", arriveDistance);
    r.Field("arrowHeight", arrowHeight);
}
