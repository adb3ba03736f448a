/*
 * Turns widget shapes given in layout space into ImGui draw-list primitives. Each fill or text
 * call first rejects empty or invisible input, then maps its geometry to draw-list space and
 * submits it with one packed colour. The mapping depends on state: until SetWorldSpace receives a
 * camera, points only have y flipped, and afterwards they pass through the stored plane matrix and
 * camera copy. That mode stays in force for later calls, so a caller that mixes canvases must
 * switch it before drawing each kind.
 */
#include "platform/ui/ui_painter.h"

#include <imgui.h>

#include <cstdint>

#include "platform/render/gui.h"
#include "platform/ui/ui_sprite.h"

namespace engine {
namespace {

ImVec2 V(Vector2 p) { return ImVec2(p.x, p.y); }

// A null sprite gives texture id 0, the value the fill methods treat as untextured.
ImTextureID TextureOf(const UiSprite* s) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(s ? s->texture : 0));
}

// Maps a fraction of the sprite, counted from its bottom-left, to texture coordinates. Since uv0
// is the top-left, fy runs from b.y up to a.y: with uv0.y 0.2 and uv1.y 0.6, fy 0 gives 0.6 and fy
// 1 gives 0.2. A null sprite spans the whole 0 to 1 square.
Vector2 UvAt(const UiSprite* s, float fx, float fy) {
    Vector2 a = s ? s->uv0 : Vector2{0, 0};
    Vector2 b = s ? s->uv1 : Vector2{1, 1};
    return {a.x + (b.x - a.x) * fx, b.y + (a.y - b.y) * fy};
}

}  // namespace

unsigned PackColor(const Color& c) {
    // Clamping first keeps a channel from spilling into its neighbour's byte. Adding 0.5 rounds to
    // nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto ch = [](float v) { return static_cast<unsigned>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

UiPainter::UiPainter(ImDrawList* list, float screenWidth, float screenHeight)
    : list_(list), width_(screenWidth > 1 ? screenWidth : 1), height_(screenHeight > 1 ? screenHeight : 1) {}

void UiPainter::SetWorldSpace(const Matrix4x4& planeToWorld, const RenderCamera* camera) {
    world_ = camera != nullptr;
    planeToWorld_ = planeToWorld;
    // The camera is copied, so the pointer need not outlive this call.
    if (camera) camera_ = *camera;
}

bool UiPainter::Map(Vector2 p, Vector2& out) const {
    if (!world_) {
        out = {p.x, height_ - p.y};
        return true;
    }
    Vector3 w = planeToWorld_.MultiplyPoint3x4(Vector3{p.x, p.y, 0});
    Vector3 s = camera_.WorldToScreenPoint(w, width_, height_);
    // Written as a negated test so that a NaN depth is rejected as well as a point at or behind
    // the camera.
    if (!(s.z > 0)) return false;
    out = {s.x, height_ - s.y};
    return true;
}

float UiPainter::PixelsPerUnit(Vector2 p) const {
    if (!world_) return 1.0f;
    Vector2 a, b;
    // Measures how long one layout unit upwards from p becomes on screen. 0 means that either end
    // could not be mapped, and DrawText then draws nothing.
    if (!Map(p, a) || !Map(p + Vector2{0, 1}, b)) return 0.0f;
    return (b - a).magnitude();
}

void UiPainter::FillRect(const Rect& r, const Color& c, float rounding) { FillImage(r, nullptr, c, Rect(0, 0, 1, 1), rounding); }

void UiPainter::FillImage(const Rect& r, const UiSprite* sprite, const Color& c, const Rect& uvPart, float rounding) {
    if (!list_ || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    bool textured = sprite && sprite->texture != 0;
    ImU32 col = PackColor(c);
    // The full part (0, 0, 1, 1) asks for fractions (0, 1) and (1, 0), which yield uv0 and uv1
    // unchanged.
    Vector2 uvMin = UvAt(sprite, uvPart.x, uvPart.y + uvPart.height);  // top-left
    Vector2 uvMax = UvAt(sprite, uvPart.x + uvPart.width, uvPart.y);   // bottom-right
    if (!world_) {
        // The flip swaps the edges: on a screen 600 high, a rect with y 100 and height 50 has its
        // top at 450 and its bottom at 500.
        ImVec2 a(r.x, height_ - (r.y + r.height));
        ImVec2 b(r.x + r.width, height_ - r.y);
        if (textured) {
            if (rounding > 0) list_->AddImageRounded(TextureOf(sprite), a, b, V(uvMin), V(uvMax), col, rounding);
            else list_->AddImage(TextureOf(sprite), a, b, V(uvMin), V(uvMax), col);
        } else {
            list_->AddRectFilled(a, b, col, rounding);
        }
        return;
    }
    Vector2 tl, tr, br, bl;
    // One corner behind the camera drops the whole quad; nothing is clipped.
    if (!Map({r.x, r.y + r.height}, tl) || !Map({r.x + r.width, r.y + r.height}, tr) ||
        !Map({r.x + r.width, r.y}, br) || !Map({r.x, r.y}, bl))
        return;
    if (textured)
        list_->AddImageQuad(TextureOf(sprite), V(tl), V(tr), V(br), V(bl), V(uvMin), ImVec2(uvMax.x, uvMin.y),
                            V(uvMax), ImVec2(uvMin.x, uvMax.y), col);
    else
        list_->AddQuadFilled(V(tl), V(tr), V(br), V(bl), col);
}

void UiPainter::FillPolygon(const std::vector<Vector2>& points, const Rect& r, const UiSprite* sprite, const Color& c) {
    if (!list_ || c.a <= 0 || points.size() < 3 || r.width <= 0 || r.height <= 0) return;
    std::vector<ImVec2> mapped;
    mapped.reserve(points.size());
    for (Vector2 p : points) {
        Vector2 m;
        // As with rectangles, a single unmappable point drops the whole shape.
        if (!Map(p, m)) return;
        mapped.push_back(V(m));
    }
    ImU32 col = PackColor(c);
    bool textured = sprite && sprite->texture != 0;
    if (!textured) {
        list_->AddConvexPolyFilled(mapped.data(), static_cast<int>(mapped.size()), col);
        return;
    }
    // Writes a triangle fan around point 0 by hand, because each vertex needs its own texture
    // coordinate. Five points take 5 vertices and (5 - 2) * 3 = 9 indices; the writes below must
    // match the reserved counts exactly.
    int n = static_cast<int>(points.size());
    list_->PushTextureID(TextureOf(sprite));
    list_->PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which can restart the vertex numbering, and before PrimWriteVtx,
    // which advances it.
    ImDrawIdx base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (int i = 0; i < n; ++i) {
        Vector2 uv = UvAt(sprite, (points[i].x - r.x) / r.width, (points[i].y - r.y) / r.height);
        list_->PrimWriteVtx(mapped[static_cast<size_t>(i)], V(uv), col);
    }
    for (int i = 1; i + 1 < n; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    list_->PopTextureID();
}

void UiPainter::DrawText(const Rect& r, const std::string& text, float size, const Color& c, TextAnchor anchor) {
    if (!list_ || text.empty() || c.a <= 0 || size <= 0) return;
    Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float ppu = PixelsPerUnit(centre);
    Vector2 mc;
    if (ppu <= 0 || !Map(centre, mc)) return;
    // The rect on screen, axis-aligned around its mapped centre (draw-list space).
    float w = r.width * ppu, h = r.height * ppu;
    Vector2 tl{mc.x - w * 0.5f, mc.y - h * 0.5f};
    float px = size * ppu;
    ImFont* font = Gui::Font();
    if (!font) return;
    // Split into lines so each aligns on its own.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // Runs one step past the last character so that the final line is closed too. "a\nb" gives the
    // ranges 0-1 and 2-3, and a trailing newline adds an empty line that still takes up height.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back({start, i});
            start = i + 1;
        }
    float blockH = px * static_cast<float>(lines.size());
    float ax = TextAnchorX(anchor), ay = TextAnchorY(anchor);
    // A factor of 0 puts the block at the top of the rect and 1 at the bottom. A block taller than
    // the rect makes the difference negative and sticks out according to the same factor.
    float y = tl.y + (h - blockH) * ay;
    ImU32 col = PackColor(c);
    for (auto [b, e] : lines) {
        const char* s = text.data() + b;
        const char* se = text.data() + e;
        float lw = font->CalcTextSizeA(px, 1e30f, 0.0f, s, se).x;
        list_->AddText(font, px, ImVec2(tl.x + (w - lw) * ax, y), col, s, se);
        y += px;
    }
}

void UiPainter::DrawTextAt(Vector2 screenPoint, const std::string& text, float pixelSize, const Color& c,
                           TextAnchor anchor, const Color& outline, float outlinePixels) {
    if (!list_ || text.empty() || pixelSize <= 0) return;
    ImFont* font = Gui::Font();
    if (!font) return;
    ImVec2 size = font->CalcTextSizeA(pixelSize, 1e30f, 0.0f, text.data(), text.data() + text.size());
    // The anchor names the point of the text block that sits on the screen point.
    Vector2 p{screenPoint.x - size.x * TextAnchorX(anchor), (height_ - screenPoint.y) - size.y * TextAnchorY(anchor)};
    // Flipped back to y-up layout space, because DrawText takes its rect there and flips it again.
    Rect block(p.x, height_ - (p.y + size.y), size.x, size.y);
    bool wasWorld = world_;
    // The point is already in screen pixels, so DrawText must not send it through the plane and
    // camera. The previous mode returns at the end.
    world_ = false;
    if (outlinePixels > 0 && outline.a > 0) {
        // Eight copies around the text: a ring that reads on light and dark floors alike.
        static constexpr float kRing[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f},
                                              {0.7f, -0.7f}, {-0.7f, -0.7f}};
        // The diagonal offsets use 0.7, close to the square root of one half, so all eight copies
        // lie about equally far out.
        for (const auto& d : kRing) {
            Rect shifted = block;
            shifted.x += d[0] * outlinePixels;
            shifted.y += d[1] * outlinePixels;
            DrawText(shifted, text, pixelSize, outline, anchor);
        }
    }
    // Drawn last so that the text covers the inner parts of its ring.
    DrawText(block, text, pixelSize, c, anchor);
    world_ = wasWorld;
}

}  // namespace engine
