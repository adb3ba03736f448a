// The grown shop in the real window, closed and opened again: the picture
// before closing and the one after reopening show the same shop, grown past
// a new player's. The pictures are written to <build>/shots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "data/game_saver_constant.h"
#include "data/save_file_store.h"
#include "game_screens.h"
#include "platform/application.h"
#include "game_window_session.h"

namespace {

using namespace shots;

class RenderProgressShots : public WindowHomeTest {};

// A washing machine's white top (the floor is greyer, the labels' white has no blue).
bool MachineTop(Rgb c) { return std::min({c.r, c.g, c.b}) >= 215 && c.b - c.r >= 8; }
// The drop-off desk's wood.
bool DropOffWood(Rgb c) { return HueBand(20, 36, 0.45f, 0.72f, 0.42f, 0.72f)(c); }

// The machines in sight (their tops; one cut in two by someone walking
// past counts once) and the drop-off desks' wood, below the money bar.
struct Stations {
    int machines = 0;
    long wood = 0;
};
Stations Look(const Shot& s) {
    const Box shop{0, s.height / 8, s.width, s.height};
    std::vector<Shot::Blob> tops;
    for (const Shot::Blob& b : s.Blobs(shop, MachineTop)) {
        if (b.pixels < 300) continue;
        const bool seen = std::any_of(tops.begin(), tops.end(), [&](const Shot::Blob& t) {
            return std::abs(t.cx - b.cx) < s.width / 10.0 && std::abs(t.cy - b.cy) < s.height / 20.0;
        });
        if (!seen) tops.push_back(b);
    }
    Stations out;
    out.machines = static_cast<int>(tops.size());
    out.wood = s.Count(shop, DropOffWood);
    return out;
}

TEST_F(RenderProgressShots, TheGrownShopIsThereAfterClosingAndOpeningAgain) {
    // A shop grown by a long session of the headless game, in the window's data directory.
    const std::string grow = std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim --seconds 900 --click startBtn --autopilot "
                             "--seed 2 --data-dir " + (home / "laundry-shop").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(grow.c_str()), 0);
    engine::Application::SetPersistentDataPath((home / "laundry-shop").string());
    SaveFileStore::SetEncode(true);
    const auto Saved = [] { return SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier); };
    const std::optional<ObjPlayer> grown = Saved();
    ASSERT_TRUE(grown && grown->FindShop(3010101));
    ASSERT_GE(grown->FindShop(3010101)->zones.size(), 3u) << "the headless session grew the shop";

    Shot before, after, fresh;
    {
        GameWindowSession game("progress_before", home);
        before = OpenAndPlay(game, 1500);
        ASSERT_FALSE(before.empty());
        before.Save(ShotPath("progress_1_before_closing.png"));
        ASSERT_EQ(game.Close(), 0) << game.Stderr();
    }
    // Closing the window saved the record it had loaded, the shop with it.
    const std::optional<ObjPlayer> saved = Saved();
    ASSERT_TRUE(saved && saved->FindShop(3010101));
    EXPECT_NE(saved->saveTimeStamp, grown->saveTimeStamp) << "written by the window";
    EXPECT_EQ(saved->FindShop(3010101)->zones, grown->FindShop(3010101)->zones) << "nobody played: as it was";
    {
        GameWindowSession game("progress_after", home);
        after = OpenAndPlay(game, 1500);
        ASSERT_FALSE(after.empty());
        after.Save(ShotPath("progress_2_after_reopening.png"));
    }
    {
        GameWindowSession game("progress_new_player");
        fresh = OpenAndPlay(game, 1500);
        ASSERT_FALSE(fresh.empty());
        fresh.Save(ShotPath("progress_3_new_player.png"));
    }
    const Stations closing = Look(before), again = Look(after), none = Look(fresh);
    std::cout << "machines in sight: " << closing.machines << " before closing, " << again.machines
              << " after reopening, " << none.machines << " for a new player\n";
    EXPECT_EQ(none.machines, 1) << "a new player's shop has one machine";
    EXPECT_GE(closing.machines, 3) << "the grown shop's machines; see shots/progress_1_before_closing.png";
    EXPECT_EQ(again.machines, closing.machines) << "see shots/progress_2_after_reopening.png";
    EXPECT_GT(closing.wood, none.wood * 2) << "the second drop-off desk";
    EXPECT_NEAR(static_cast<double>(again.wood), static_cast<double>(closing.wood), closing.wood * 0.15);
}

}  // namespace
