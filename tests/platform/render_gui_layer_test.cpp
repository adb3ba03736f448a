/*
 * Checks how CoveredRuns turns a triangle list into pixel rectangles snapped to a grid of cells,
 * joining neighbours within a row but never across rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gui_layer.h"

namespace engine {
namespace {

TEST(RenderGuiLayer, CoveredRunsAreTheCellsUnderTheTrianglesMergedAlongRows) {
    // Runs read left, top, right, bottom, with right and bottom exclusive. A triangle from x 5 to
    // 90 touches columns 0 to 2, giving 0 to 96; one ending at 63.5 is near enough to 64 to take
    // the next cell too.
    struct Case {
        const char* name;
        std::vector<float> corners;  // x, y three by three
        std::vector<PixelRun> expected;
    };
    // 100x70 pixels in cells of 32: four columns (the last 4 wide), three rows (the last 6 high).
    const Case cases[] = {
        {"inside one cell", {40, 40, 50, 40, 45, 50}, {{32, 32, 64, 64}}},
        {"across three cells of a row: one run", {5, 5, 90, 5, 50, 20}, {{0, 0, 96, 32}}},
        {"an edge close to the next cell pulls it in (rounding)", {33, 10, 63.5f, 10, 50, 20}, {{32, 0, 96, 32}}},
        {"two shapes apart in a row: two runs", {2, 2, 10, 2, 6, 10, 70, 2, 80, 2, 75, 10},
         {{0, 0, 32, 32}, {64, 0, 96, 32}}},
        {"down two rows", {40, 10, 50, 10, 45, 50}, {{32, 0, 64, 32}, {32, 32, 64, 64}}},
        {"clipped to the framebuffer's ragged edge", {90, 66, 120, 66, 110, 90}, {{64, 64, 100, 70}}},
        {"off the framebuffer", {-50, -50, -10, -50, -30, -10, 200, 10, 220, 10, 210, 20}, {}},
        {"no area (a line)", {10, 10, 50, 10, 30, 10}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Vectors compare in order, so runs must come row by row, left to right.
        EXPECT_EQ(CoveredRuns(c.corners, 100, 70, 32), c.expected);
    }
}

}  // namespace
}  // namespace engine
