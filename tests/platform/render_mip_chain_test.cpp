#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/mip_chain.h"

namespace engine {
namespace {

// One channel per pixel spread to RGBA: red v, green 255 - v, blue 0, alpha v.
std::vector<uint8_t> Gray(const std::vector<int>& values) {
    std::vector<uint8_t> rgba;
    for (int v : values) rgba.insert(rgba.end(), {uint8_t(v), uint8_t(255 - v), 0, uint8_t(v)});
    return rgba;
}

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<int> pixels;
    int outWidth, outHeight;
    std::vector<int> expected;  // red of each output pixel
};

TEST(RenderMipChain, HalvesByTheMeanOfEachBlock) {
    const HalveCase cases[] = {
        {"2x2 to one pixel, rounded", 2, 2, {0, 1, 1, 1}, 1, 1, {1}},
        {"rounding down", 2, 2, {0, 0, 0, 1}, 1, 1, {0}},
        {"4x2 keeps left apart from right", 4, 2, {0, 0, 200, 200, 0, 0, 200, 200}, 2, 1, {0, 200}},
        {"odd width folds the last column in", 3, 1, {30, 60, 90}, 1, 1, {60}},
        {"a column halves along its length", 1, 4, {10, 20, 30, 50}, 1, 2, {15, 40}},
        {"5x1: the last block takes three", 5, 1, {0, 10, 20, 30, 100}, 2, 1, {5, 50}},
        {"one pixel stays one pixel", 1, 1, {77}, 1, 1, {77}},
    };
    for (const HalveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> in = Gray(c.pixels);
        const RgbaImage out = HalveRgba(c.width, c.height, in.data());
        ASSERT_EQ(out.width, c.outWidth);
        ASSERT_EQ(out.height, c.outHeight);
        ASSERT_EQ(out.rgba.size(), c.expected.size() * 4);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out.rgba[i * 4], c.expected[i]) << "pixel " << i;
            EXPECT_EQ(out.rgba[i * 4 + 3], c.expected[i]) << "alpha of pixel " << i;
            EXPECT_EQ(out.rgba[i * 4 + 2], 0) << "blue of pixel " << i;
            // Green is 255 - red in, so the mean of green is 255 minus the mean of red, within rounding.
            EXPECT_NEAR(out.rgba[i * 4 + 1], 255 - c.expected[i], 1) << "green of pixel " << i;
        }
    }
}

TEST(RenderMipChain, AChainEndsAtOnePixelWithTheImageMean) {
    // 8x2 -> 4x1 -> 2x1 -> 1x1: every level keeps the mean of a flat-sided image.
    std::vector<int> values(16);
    for (int i = 0; i < 16; ++i) values[i] = i < 8 ? 40 : 120;  // top row dark, bottom row light
    std::vector<uint8_t> pixels = Gray(values);
    int w = 8, h = 2, levels = 0;
    while (w > 1 || h > 1) {
        RgbaImage next = HalveRgba(w, h, pixels.data());
        w = next.width, h = next.height;
        pixels = std::move(next.rgba);
        ++levels;
    }
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(pixels[0], 80);
}

}  // namespace
}  // namespace engine
