// make_icon: draws the game's icon (a washing machine with a soap bubble on
// a warm tile) into a PNG at build time (256x256 unless a size is given), so
// no picture is kept or downloaded. Edges are supersampled, so the icon is
// smooth at every size. A name ending in .ico gets the PNG in an icon file
// (a browser's favicon.ico).
//
//   make_icon OUT.png [SIZE]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int kDrawn = 256;  // the size the shapes below are drawn at
constexpr int kSub = 4;  // samples per pixel edge

struct Rgba {
    float r, g, b, a;
};

// Signed distance to a rounded rectangle centred at (cx, cy), half sizes hw, hh, corner radius rad.
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float rad) {
    const float qx = std::fabs(x - cx) - hw + rad, qy = std::fabs(y - cy) - hh + rad;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rad;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// The colour at one sample point: layers painted back to front.
Rgba Sample(float x, float y) {
    Rgba c{0, 0, 0, 0};
    auto paint = [&](float inside, Rgba col) {
        if (inside <= 0) c = col;
    };
    paint(RoundRect(x, y, 128, 128, 120, 120, 44), {0.98f, 0.80f, 0.32f, 1});   // tile
    paint(RoundRect(x, y, 128, 140, 78, 88, 18), {0.95f, 0.96f, 0.99f, 1});     // machine body
    paint(RoundRect(x, y, 128, 72, 78, 20, 14), {0.80f, 0.83f, 0.90f, 1});      // control strip
    paint(Circle(x, y, 178, 72, 8), {0.36f, 0.78f, 0.55f, 1});                  // knob
    paint(Circle(x, y, 128, 152, 52), {0.22f, 0.25f, 0.32f, 1});                // door rim
    paint(Circle(x, y, 128, 152, 42), {0.33f, 0.60f, 0.86f, 1});                // glass
    paint(Circle(x, y, 112, 138, 12), {0.62f, 0.82f, 0.97f, 1});                // glint
    paint(Circle(x, y, 200, 38, 24), {1, 1, 1, 0.9f});                          // bubble
    paint(Circle(x, y, 192, 30, 7), {0.75f, 0.90f, 1.0f, 1});
    return c;
}

// An .ico file holding one PNG image (the format every browser reads).
bool WriteIco(const char* path, int size, const std::vector<uint8_t>& png) {
    auto u16 = [](std::string& out, unsigned v) { out += char(v & 0xff), out += char((v >> 8) & 0xff); };
    std::string head;
    u16(head, 0), u16(head, 1), u16(head, 1);                                     // icon file, one image
    head += char(size >= 256 ? 0 : size), head += char(size >= 256 ? 0 : size), head += '\0', head += '\0';
    u16(head, 1), u16(head, 32);                                                  // planes, bits per pixel
    u16(head, png.size() & 0xffff), u16(head, png.size() >> 16), u16(head, 22), u16(head, 0);  // size, offset
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : kDrawn;
    if ((argc != 2 && argc != 3) || size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: usage: make_icon OUT.png [SIZE 16..1024]\n");
        return 2;
    }
    const float unit = static_cast<float>(kDrawn) / static_cast<float>(size);
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba s = Sample((x + (sx + 0.5f) / kSub) * unit, (y + (sy + 0.5f) / kSub) * unit);
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            const float n = kSub * kSub;
            p[0] = static_cast<uint8_t>(a > 0 ? std::lround(255 * r / a) : 0);
            p[1] = static_cast<uint8_t>(a > 0 ? std::lround(255 * g / a) : 0);
            p[2] = static_cast<uint8_t>(a > 0 ? std::lround(255 * b / a) : 0);
            p[3] = static_cast<uint8_t>(std::lround(255 * a / n));
        }
    std::vector<uint8_t> png;
    auto append = [](void* to, void* data, int n) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(to)->insert(static_cast<std::vector<uint8_t>*>(to)->end(), bytes, bytes + n);
    };
    const std::string path = argv[1];
    const bool ico = path.size() > 4 && path.compare(path.size() - 4, 4, ".ico") == 0;
    const bool ok = stbi_write_png_to_func(append, &png, size, size, 4, rgba.data(), size * 4) &&
                    (ico ? WriteIco(argv[1], size, png)
                         : static_cast<bool>(std::ofstream(argv[1], std::ios::binary)
                                                 .write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()))));
    if (!ok) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
