/*
 * Folds raw bytes into one running 64-bit hash. The scene and UI walks pass their fields to Add
 * one at a time, and each step depends on the hash so far, so order matters as well as content.
 * Handles are hashed as values, not followed to what they refer to.
 */
#include "platform/render/frame_fingerprint.h"

#include <imgui.h>

namespace engine {

void FrameFingerprint::Add(const void* bytes, size_t size) {
    // FNV-1a over 8-byte words (bytes for the tail): quick for a few hundred kilobytes a frame.
    const auto* p = static_cast<const unsigned char*>(bytes);
    constexpr uint64_t kPrime = 1099511628211ull;
    size_t i = 0;
    // For 20 bytes this takes two words, at offsets 0 and 8, and leaves the last 4 bytes to the
    // loop below. A size of 0 leaves the hash unchanged.
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        // Copying avoids an unaligned or wrongly typed read, since the input may start at any
        // address.
        __builtin_memcpy(&word, p + i, 8);
        hash_ = (hash_ ^ word) * kPrime;
    }
    for (; i < size; ++i) hash_ = (hash_ ^ p[i]) * kPrime;
}

void FrameFingerprint::AddScene(const RenderList& list, std::span<const RenderCamera> cameras) {
    for (const DrawItem& d : list.items) {
        AddValue(d.model);
        AddValue(d.color);
        AddValue(d.mesh);
        AddValue(d.texture);
        AddValue(d.layer);
    }
    for (const BlobShadow& s : list.shadows) {
        AddValue(s.position);
        AddValue(s.radius);
        AddValue(s.opacity);
        AddValue(s.layer);
    }
    AddValue(list.light.direction);
    AddValue(list.light.color);
    AddValue(list.light.intensity);
    AddValue(list.light.ambient);
    AddValue(list.items.size());
    for (const RenderCamera& c : cameras) {
        AddValue(c.position);
        AddValue(c.rotation);
        AddValue(c.fieldOfView);
        AddValue(c.fovOnLongSide);
        AddValue(c.nearClipPlane);
        AddValue(c.farClipPlane);
        AddValue(c.orthographic);
        AddValue(c.orthographicSize);
        AddValue(c.rect);
        AddValue(c.cullingMask);
        AddValue(c.clearFlags);
        AddValue(c.backgroundColor);
        AddValue(c.depth);
    }
    AddValue(cameras.size());
}

void FrameFingerprint::AddUi(const ImDrawData* ui) {
    // Null leaves the hash as it was, so a frame without UI data can still be digested.
    if (!ui) return;
    for (int n = 0; n < ui->CmdListsCount; ++n) {
        const ImDrawList* l = ui->CmdLists[n];
        Add(l->VtxBuffer.Data, static_cast<size_t>(l->VtxBuffer.Size) * sizeof(ImDrawVert));
        Add(l->IdxBuffer.Data, static_cast<size_t>(l->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& c : l->CmdBuffer) {
            AddValue(c.ClipRect);
            // This covers the texture's id, not its pixels; Display adds the texture generation so
            // that a redrawn sprite still changes the digest.
            AddValue(c.TextureId);
            AddValue(c.ElemCount);
            AddValue(c.IdxOffset);
            AddValue(c.VtxOffset);
        }
    }
    AddValue(ui->CmdListsCount);
    AddValue(ui->DisplaySize);
}

}  // namespace engine
