// The GL renderer of primitive meshes.
//
// Per camera (ascending depth): clear the camera's viewport as its flags say,
// cull items by layer mask and bounding sphere, pick each round mesh's level of
// detail from its size on screen, group the survivors by (blended, mesh,
// detail, texture), and draw each group with one call; then the blob shadows
// with one call; then the blended groups. The UI is drawn after all cameras
// by the GuiRenderer.
//
// A group is one instanced draw: per item the GPU gets a model matrix and a
// colour (80 bytes), streamed in one buffer per camera. The CPU side (culling,
// level of detail, grouping) is Prepare(), free of GL so it can be measured
// and tested alone; Submit() issues the GL calls.
//
// Assumes a current GL 3.3 core context for every call after Init.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_camera.h"
#include "platform/render/render_list.h"
#include "platform/render/texture_store.h"

namespace engine {

// Below this radius on screen, in pixels, round meshes draw at low detail.
inline constexpr float kLowDetailRadiusPixels = 24.0f;

struct RenderStats {
    int drawCalls = 0;
    int items = 0;     // mesh items drawn, summed over cameras
    int culled = 0;    // items skipped by mask or frustum
};

// One camera's share of a frame, ready for GL: per-item instance data sorted
// into groups. Built by Renderer::Prepare without touching GL.
struct PreparedView {
    struct Instance {
        float model[16];
        float color[4];
    };
    struct Batch {
        PrimitiveKind mesh = PrimitiveKind::Box;
        MeshDetail detail = MeshDetail::High;
        uint32_t texture = 0;
        bool blended = false;
        uint32_t first = 0;  // into instances
        uint32_t count = 0;
    };
    Matrix4x4 viewProjection;
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    std::vector<float> shadows;  // x, y, z, radius, opacity per shadow
    int culled = 0;

    std::vector<std::pair<uint64_t, uint32_t>> sortScratch;
};

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds shaders and meshes; false with `error` set when GL refuses.
    bool Init(std::string& error);
    void Shutdown();
    bool ready() const { return ready_; }

    // Culls, picks detail and groups `list` for one camera on a framebuffer of
    // the given size. CPU only; usable without GL.
    static void Prepare(const RenderList& list, const engine::RenderCamera& camera, int framebufferWidth,
                        int framebufferHeight, PreparedView& out);

    // Draws `list` through every camera onto a framebuffer of the given pixel size.
    void Render(const RenderList& list, std::span<const RenderCamera> cameras, int framebufferWidth,
                int framebufferHeight);

    // The framebuffer's pixels as RGBA8, top row first (call before the buffer swap).
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    bool SaveScreenshot(const std::string& path, int width, int height, std::string& error) const;

    TextureStore& textures() { return textures_; }
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };

    void DrawCamera(const RenderList& list, const engine::RenderCamera& camera, int width, int height);
    void DrawBatches(bool blended);
    void DrawShadows();
    void UploadMesh(PrimitiveKind kind, MeshDetail detail);
    GpuMesh& Mesh(PrimitiveKind kind, MeshDetail detail) {
        return meshes_[static_cast<size_t>(kind) * static_cast<size_t>(MeshDetail::Count) + static_cast<size_t>(detail)];
    }

    // A mesh program and its per-frame uniforms.
    struct MeshShader {
        GlProgram program;
        GLint uViewProj = -1, uCameraPos = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1;
        bool Build(const char* name, const char* vertex, const char* fragment, std::string& error);
        void SetFrame(const PreparedView& view, const RenderCamera& camera, const SceneLight& light) const;
    };

    bool ready_ = false;
    MeshShader textured_;  // batches with a texture
    MeshShader flat_;      // the rest
    GlProgram shadowProgram_;
    std::array<GpuMesh, static_cast<size_t>(PrimitiveKind::Count) * static_cast<size_t>(MeshDetail::Count)> meshes_{};
    GLuint instanceVbo_ = 0;
    GLuint shadowVao_ = 0, shadowQuadVbo_ = 0, shadowInstanceVbo_ = 0;
    TextureStore textures_;
    RenderStats stats_;
    PreparedView view_;  // scratch, kept between frames to avoid allocations

    GLint uTexture_ = -1;
    GLint uShadowViewProj_ = -1;
};

}  // namespace engine
