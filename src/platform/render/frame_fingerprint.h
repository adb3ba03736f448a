// FrameFingerprint: a 64-bit digest of everything one frame draws (the scene
// list, the cameras, the UI's draw data), so the display can leave a frame
// that would repeat the last one unpainted. A resting game then costs the
// rasteriser nothing.
#pragma once
#include <cstdint>
#include <span>

#include "platform/render/render_camera.h"
#include "platform/render/render_list.h"

struct ImDrawData;

namespace engine {

class FrameFingerprint {
public:
    void Add(const void* bytes, size_t size);
    template <class T> void AddValue(const T& v) { Add(&v, sizeof v); }
    void AddScene(const RenderList& list, std::span<const RenderCamera> cameras);
    void AddUi(const ImDrawData* ui);
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;  // FNV-1a offset basis
};

}  // namespace engine
