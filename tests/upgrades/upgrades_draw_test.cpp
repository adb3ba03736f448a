// The shipped first level drawn in a real window on the smallest portrait
// size: an unlock zone's price readable from the game camera, its
// burst of gold as it is paid, and the director's panel open over the level
// while the player stands in its zone, each card telling what its next level gives. The pictures stay in the build folder
// (upgrades_unlock_zone.png, upgrades_unlock_burst.png,
// upgrades_director_panel.png). Skips without a display.
#include "platform/render/camera.h"
#include "platform/render/render_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "support/display_fixture.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_ui.h"
#include "upgrades/unlock_area.h"
#include "upgrades_fixture.h"

using namespace engine;
using namespace upgrades_test;
using draw_test::Shot;
using render_test::Rgb;

namespace {

bool White(const Rgb& c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Dark(const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 80; }

class UpgradesDrawTest : public UpgradesTest {
protected:
    // A level (the first by default) entered as start-up leaves it, with the game interface, playing.
    void OpenLevel(const std::string& level = "Level_3010101") {
        Resources::SetRoot(LAUNDRY_ASSETS_DIR);  // the fixture restores its own root
        std::string error;
        window = draw_test::DrawWindow::Open(world, error);
        ASSERT_TRUE(window) << error;
        GameController& game = MakeController();
        ASSERT_TRUE(SceneManager::LoadScene(level).isLoaded());
        LoadGameUi();
        window->Frame({}, kDt);
        game.ChangeState(EGameState::GamePlaying);
        for (int i = 0; i < 5; ++i) window->Frame({}, kDt);
    }
    // The director's zone opened and the player put on its pad; the panel as drawn.
    Shot OpenDirectorPanel(const std::string& shotName) {
        for (UnlockArea* zone : FindObjectsOfType<UnlockArea>(true))
            if (zone->forUnlockObj && zone->forUnlockObj->name() == "DirectorStation") zone->Unlock();
        for (int i = 0; i < 3; ++i) window->Frame({}, kDt);  // the station finds its panel once it runs
        GameObject* director = GameObject::Find("DirectorStation");
        EXPECT_NE(director, nullptr);
        if (!director) return {};
        GameObject::Find("Player")->transform()->setPosition(director->transform()->position());
        return window->Capture(shotName, 30, kDt);
    }
    // Glyph pixels (grey or darker, on the white card) inside `r`.
    static int Glyphs(const Shot& shot, const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const Rgb c = shot.At({static_cast<float>(x), static_cast<float>(y)});
                n += c.r < 180 && c.g < 180 && c.b < 190;
            }
        return n;
    }
    std::unique_ptr<draw_test::DrawWindow> window;
};

TEST_F(UpgradesDrawTest, AnUnlockZonesPriceReadsFromTheGameCamera) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenLevel());
    // The player just above (+z of) the zone; the camera follows it there.
    const Vector3 zone = GameObject::Find("UnlockWashingMachineBack")->transform()->position();
    GameObject::Find("Player")->transform()->setPosition(zone + Vector3(0, 0, 3));
    Shot shot = window->Capture("upgrades_unlock_zone", 60, kDt);
    ASSERT_FALSE(shot.rgba.empty());

    auto* label = GameObject::Find("UnlockWashingMachineBack")->transform()->Find("Area/Price")->gameObject()
                      ->GetComponent<TextMesh>();
    ASSERT_EQ(label->text, "300");
    Vector2 at;
    float px = 0;
    ASSERT_TRUE(label->ScreenPlacement(Camera::main()->ToRenderCamera(), window->width(), window->height(), at, px));
    // The rows around the label's point that hold white glyph pixels, with the dark ring beside them.
    int top = -1, bottom = -1, ring = 0;
    for (int y = static_cast<int>(at.y - px); y <= static_cast<int>(at.y + px); ++y) {
        bool glyphs = false;
        for (int x = static_cast<int>(at.x - 2 * px); x <= static_cast<int>(at.x + 2 * px); ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const Rgb c = shot.At({static_cast<float>(x), static_cast<float>(y)});
            glyphs = glyphs || White(c);
            ring += Dark(c);
        }
        if (!glyphs) continue;
        if (bottom < 0) bottom = y;
        top = y;
    }
    ASSERT_GE(bottom, 0) << "no white digits around " << at.x << ", " << at.y;
    EXPECT_GE(top - bottom + 1, 14) << "the digits stand at least 14 pixels high";
    EXPECT_GT(ring, 40) << "an outline rings the digits";
}

TEST_F(UpgradesDrawTest, PayingTheZoneBringsTheMachineWithABurstOfGold) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenLevel());
    GameObject* player = GameObject::Find("Player");
    const Vector3 zone = GameObject::Find("UnlockWashingMachineBack")->transform()->position();
    player->transform()->setPosition(zone + Vector3(0, 0, 3));
    for (int i = 0; i < 60; ++i) window->Frame({}, kDt);  // the camera settles there
    SetMoney(2000);
    player->transform()->setPosition(zone + Vector3(0, 0, 0.5f));
    GameObject* burst = GameObject::Find("UnlockWashingMachineBack")->transform()->Find("Burst")->gameObject();
    int frames = 0;
    while (!burst->activeSelf() && frames++ < 120) window->Frame({}, kDt);
    ASSERT_TRUE(burst->activeSelf()) << "the zone was paid";
    Shot shot = window->Capture("upgrades_unlock_burst", 6, kDt);
    ASSERT_FALSE(shot.rgba.empty());
    EXPECT_NE(GameObject::Find("WashingMachineBack"), nullptr);

    const Vector3 at = Camera::main()->ToRenderCamera().WorldToScreenPoint(burst->transform()->position(),
                                                                           window->width(), window->height());
    int gold = 0;
    for (int y = static_cast<int>(at.y) - 60; y <= static_cast<int>(at.y) + 60; ++y)
        for (int x = static_cast<int>(at.x) - 60; x <= static_cast<int>(at.x) + 60; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const Rgb c = shot.At({static_cast<float>(x), static_cast<float>(y)});
            gold += c.r > 190 && c.g > 150 && c.b < 120;
        }
    EXPECT_GT(gold, 30) << "gold pieces fly over the new machine";
}

TEST_F(UpgradesDrawTest, TheDirectorsPanelOpensOverTheLevel) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenLevel());
    SetMoney(150);  // speed and capacity affordable, washing not
    // The station stands behind an unlock zone of the level: open it first.
    Shot shot = OpenDirectorPanel("upgrades_director_panel");
    ASSERT_FALSE(shot.rgba.empty());

    UITarget* target = FindObjectOfType<UITarget>();
    ASSERT_TRUE(target->PlayerUpgradeSubmenu()->activeInHierarchy());
    ASSERT_NE(target->WashingSpeed()->TitleText(), nullptr);
    EXPECT_EQ(target->WashingSpeed()->TitleText()->text, "Washing");
    struct Expect {
        UpgradeUI* ui;
        bool affordable;
    } buttons[] = {{target->PlayerSpeed(), true}, {target->PlayerCapacity(), true}, {target->WashingSpeed(), false}};
    for (const Expect& e : buttons) {
        const Rect r = e.ui->Button()->GetComponent<RectTransform>()->screenRect();
        // Beside the price, near the button's right end: its fill colour, or the mask's grey over it.
        const Rgb c = shot.At({r.x + r.width * 0.9f, r.y + r.height * 0.5f});
        const bool green = c.g > c.r + 50 && c.g > c.b + 20;
        EXPECT_EQ(green, e.affordable) << e.ui->name() << " " << c.r << "," << c.g << "," << c.b;
    }
    // Under each title, the line telling what the next level gives, in grey glyphs on the white card.
    for (const Expect& e : buttons) {
        Text* line = e.ui->LevelText();
        ASSERT_NE(line, nullptr) << e.ui->name();
        EXPECT_EQ(line->text.rfind("Lv 1: ", 0), 0u) << line->text;
        EXPECT_GT(Glyphs(shot, line->GetComponent<RectTransform>()->screenRect()), 60) << e.ui->name() << ": " << line->text;
    }
    // The level still shows below the card.
    const Rgb floor = shot.At({window->width() * 0.5f, window->height() * 0.2f});
    EXPECT_FALSE(floor.r > 245 && floor.g > 240) << "the lower half is the level, not the panel";
}

// In the factory the third card speeds up the parts and packing stations:
// its title says so (scene data of the level's director), and the line under
// it stays inside the card.
TEST_F(UpgradesDrawTest, TheFactoryDirectorsThirdCardNamesTheStations) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenLevel("Level_3010102"));
    Shot shot = OpenDirectorPanel("upgrades_factory_director_panel");
    ASSERT_FALSE(shot.rgba.empty());
    UpgradeUI* card = FindObjectOfType<UITarget>()->WashingSpeed();
    ASSERT_TRUE(card->gameObject()->activeInHierarchy());
    ASSERT_NE(card->TitleText(), nullptr);
    EXPECT_EQ(card->TitleText()->text, "Stations");
    EXPECT_EQ(card->LevelText()->text, "Lv 1: 3.0s->2.6s");
    EXPECT_GT(Glyphs(shot, card->TitleText()->GetComponent<RectTransform>()->screenRect()), 60) << "the title is drawn";
    // Beside the card, on the line's row: the panel's cream, no glyph of a line too long for it.
    const Rect box = card->GetComponent<RectTransform>()->screenRect();
    const Rect line = card->LevelText()->GetComponent<RectTransform>()->screenRect();
    EXPECT_GT(Glyphs(shot, line), 60) << "the line is drawn";
    for (const float x0 : {box.x - 12, box.x + box.width})
        EXPECT_EQ(Glyphs(shot, Rect{x0, line.y, 12, line.height}), 0) << "the line runs out of the card at x " << x0;
}

}  // namespace
