/*
 * Shrinks an image by averaging a small block of source pixels for each destination pixel, each
 * channel on its own.
 */
#include "platform/render/mip_chain.h"

#include <algorithm>

namespace engine {

RgbaImage HalveRgba(int width, int height, const uint8_t* rgba) {
    RgbaImage out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    // Source rows and columns [from, to) of destination index i out of n.
    auto span = [](int i, int n, int size, int& from, int& to) {
        from = std::min(2 * i, size - 1);
        // The last index runs to the edge so that no source pixel is lost: a width of 5 gives 2
        // pixels, covering columns 0-1 and 2-4.
        to = i == n - 1 ? size : std::min(2 * i + 2, size);
    };
    for (int y = 0; y < out.height; ++y) {
        int y0 = 0, y1 = 0;
        span(y, out.height, height, y0, y1);
        for (int x = 0; x < out.width; ++x) {
            int x0 = 0, x1 = 0;
            span(x, out.width, width, x0, x1);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = rgba + (static_cast<size_t>(sy) * width + sx) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            uint8_t* q = out.rgba.data() + (static_cast<size_t>(y) * out.width + x) * 4;
            // Adding n / 2 rounds to nearest instead of down: a sum of 10 over 4 pixels gives 12 /
            // 4 = 3.
            for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace engine
