// "GameUI" on phones held upright and sideways (and desktop windows either
// way): every control a finger needs is at least 44 CSS pixels both ways,
// text stays readable, and what each screen shows neither overlaps nor runs
// off it. Screens are in CSS pixels at a pixel ratio of 1.
#include <algorithm>
#include <sstream>

#include "panel_fixture.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

using namespace engine;
using namespace panel_test;

namespace {

class PanelFitTest : public PanelTest {};

constexpr float kFingertip = 44.0f;  // CSS pixels
constexpr float kReadable = 12.0f;   // CSS pixels of a text's font size

struct Piece {
    std::string name;
    Rect rect;
};

bool Covers(const Rect& r, float w, float h) { return r.x <= 0.5f && r.y <= 0.5f && r.width >= w - 1 && r.height >= h - 1; }

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
}

std::string Show(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// An object's rect with every shown graphic below it (a ribbon sticks out of its card).
Rect Extent(GameObject* go) {
    Rect r = RectTransform::LayoutOf(go).rect;
    for (Transform* c : go->transform()->children())
        if (c->gameObject()->activeInHierarchy() && (c->gameObject()->GetComponent<Graphic>() || c->childCount() > 0))
            r = Union(r, Extent(c->gameObject()));
    return r;
}

// What a screen is made of: the shown objects under `t`, stepping into
// those that cover the whole screen (panels, their roots). A backdrop (a
// whole-screen graphic that takes touches) hides what lies under it.
void CollectPieces(Transform* t, float w, float h, std::vector<Piece>& out) {
    for (Transform* c : t->children()) {
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy()) continue;
        const Rect r = RectTransform::LayoutOf(go).rect;
        if (!Covers(r, w, h)) {
            out.push_back({go->name(), Extent(go)});
            continue;
        }
        if (const Graphic* g = go->GetComponent<Graphic>(); g && g->raycastTarget) out.clear();
        CollectPieces(c, w, h, out);
    }
}

bool Under(GameObject* go, const std::string& ancestor) {
    for (Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->name() == ancestor) return true;
    return false;
}

struct Screen2 {
    int width, height;
};

}  // namespace

TEST_F(PanelFitTest, ControlsAreFingerSizedAndPiecesFitWithoutOverlapUprightAndSideways) {
    LoadGameUi();
    GameObject* ui = GameObject::Find("UIRoot");
    ASSERT_NE(ui, nullptr);
    // Hidden objects are found through their parents.
    auto below = [ui](const char* path) {
        Transform* t = ui->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    GameObject* menu = below("UpgradePanel/Menu");
    GameObject* playerMenu = below("UpgradePanel/Menu/PlayerSubmenu");
    GameObject* workerMenu = below("UpgradePanel/Menu/WorkerSubmenu");
    GameObject* pause = below("PlayingPanel/Root/PausePanel");
    GameObject* levelBtn = below("PreparePanel/Root/levelBtn");
    GameObject* shopBtn = below("PreparePanel/Root/shopBtn");
    ASSERT_TRUE(menu && playerMenu && workerMenu && pause && levelBtn && shopBtn);
    // Every screen the player meets: the game's states, the pause card and
    // both staff panels (the director's and the HR desk's) over play.
    struct View {
        const char* name;
        EGameState state;
        GameObject* extra = nullptr;
    } views[] = {{"prepare", EGameState::GamePrepare},  {"shop", EGameState::Shop},  // opened from the prepare panel
                 {"playing", EGameState::GamePlaying},  {"paused", EGameState::GamePlaying, pause},
                 {"director", EGameState::GamePlaying, playerMenu}, {"hr desk", EGameState::GamePlaying, workerMenu},
                 {"win", EGameState::GameWin},          {"lose", EGameState::GameLose}};
    const Screen2 screens[] = {{390, 844}, {375, 667}, {360, 800}, {540, 960},  {844, 390}, {667, 375},
                               {1024, 768}, {960, 540}, {1280, 720}, {900, 880}};
    const Canvas* canvas = ui->GetComponent<Canvas>();
    for (const Screen2& s : screens) {
        Screen::SetSize(s.width, s.height);
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        EXPECT_EQ(canvas->IsLandscape(w, h), s.width > s.height) << s.width << "x" << s.height;
        for (const View& v : views) {
            const std::string where = std::string(v.name) + " at " + std::to_string(s.width) + "x" + std::to_string(s.height);
            Game().ChangeState(v.state);
            if (v.state == EGameState::GamePrepare) {
                // Shown only with a second level or offers; laid out all the same.
                levelBtn->SetActive(true);
                shopBtn->SetActive(true);
            }
            if (v.extra) {
                if (v.extra != pause) menu->SetActive(true);
                v.extra->SetActive(true);
            }

            int controls = 0;
            for (Selectable* c : FindObjectsOfType<Selectable>()) {
                GameObject* go = c->gameObject();
                if (!go->activeInHierarchy() || Under(go, "DebugPanel")) continue;  // the testers' own panel
                const Rect r = RectTransform::LayoutOf(go).rect;
                ++controls;
                EXPECT_GE(std::min(r.width, r.height), kFingertip) << go->name() << " " << Show(r) << ", " << where;
            }
            EXPECT_GE(controls, 1) << where;
            for (Text* t : FindObjectsOfType<Text>()) {
                if (!t->gameObject()->activeInHierarchy() || t->text.empty() || Under(t->gameObject(), "DebugPanel")) continue;
                const float px = t->fontSize * RectTransform::LayoutOf(t->gameObject()).unitScale.y;
                EXPECT_GE(px, kReadable) << t->gameObject()->name() << " \"" << t->text << "\", " << where;
            }

            std::vector<Piece> pieces;
            CollectPieces(ui->transform(), w, h, pieces);
            EXPECT_GE(pieces.size(), 2u) << where;  // at least a card or a button and the coin counter
            for (size_t i = 0; i < pieces.size(); ++i) {
                const Piece& a = pieces[i];
                EXPECT_TRUE(a.rect.x >= -0.5f && a.rect.y >= -0.5f && a.rect.x + a.rect.width <= w + 0.5f &&
                            a.rect.y + a.rect.height <= h + 0.5f)
                    << a.name << " " << Show(a.rect) << " runs off the screen, " << where;
                for (size_t j = i + 1; j < pieces.size(); ++j) {
                    const Piece& b = pieces[j];
                    if (a.name == "Shadow" || b.name == "Shadow") continue;  // a card's shadow lies under it
                    EXPECT_FALSE(Overlap(a.rect, b.rect))
                        << a.name << " " << Show(a.rect) << " overlaps " << b.name << " " << Show(b.rect) << ", " << where;
                }
            }

            if (v.extra) {
                v.extra->SetActive(false);
                menu->SetActive(false);
            }
            if (v.state == EGameState::Shop) Panel("ShopPanel")->Hide();  // only its close button hides it
        }
    }
}
