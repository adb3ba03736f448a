/*
 * Draws a RenderList through each camera with instanced GL calls. For each camera, Prepare culls
 * and sorts the items on the CPU into instances, batches and shadow data held in view_, and
 * DrawCamera uploads that and draws opaque batches, then shadows, then blended batches. Init must
 * succeed before Render draws anything, and both need a current GL context. The vertex layouts set
 * up in Init and UploadMesh must match the shader locations and the data Prepare writes. The draw
 * steps share GL state, so each one relies on what the one before it left bound or enabled.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/log.h"
#include "platform/render/png_writer.h"

namespace engine {
namespace {

// Lit per vertex: flat faces are flat anyway, round ones are low-poly, and
// few interpolants keep triangle setup cheap on software rasterisers.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a rotation-scale matrix without an inverse:
    // M * S^-2 equals R * S^-1.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-12))));
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = uAmbient * mix(0.6, 1.0, n.y * 0.5 + 0.5);
    vec3 light = ambient + uLightColor * diffuse;
    // A touch darker towards the silhouette, so shapes separate from the floor.
    float facing = max(dot(n, normalize(uCameraPos - world.xyz)), 0.0);
    light *= 1.0 - 0.15 * pow(1.0 - facing, 4.0);
    vColor = vec4(iColor.rgb * light, iColor.a);
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// Light can exceed 1, so the clamp comes after the texture is multiplied in: light 1.2 on a texel
// of 0.5 gives 0.6, where clamping the light first would give 0.5.
const char* kMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(min(c.rgb, vec3(1.0)), c.a);
}
)";

// Untextured batches (most of the picture: the floor, walls, machines) skip
// the texture fetch, which dominates a software rasteriser's fragment cost.
// The same colour as the textured shader with the white texture.
const char* kFlatFragment = R"(
in vec4 vColor;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(min(vColor.rgb, vec3(1.0)), vColor.a);
}
)";

// Stretches the unit quad by the radius in x and z only, so the shadow stays flat. vLocal keeps
// the unscaled corner, which puts the rim at length 1 whatever the radius.
const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vOpacity;
void main() {
    vLocal = aCorner;
    vOpacity = iOpacity;
    vec3 world = iCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentreRadius.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Full opacity out to 0.35 of the radius, half at 0.675 and none from 1 on, so the quad's corners,
// at length 1.41, stay invisible and the shape reads as a disc.
const char* kShadowFragment = R"(
in vec2 vLocal;
in float vOpacity;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, d));
    fragColor = vec4(0.08, 0.09, 0.16, a);
}
)";

constexpr float kShadowLift = 0.01f;  // above the floor, against z-fighting

// A point is on the inner side when a*x + b*y + c*z + d >= 0; once normalised, that sum is the
// signed distance in world units.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
};

// Frustum planes of a view-projection matrix (Gribb & Hartmann), normalised.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& m) {
    std::array<Plane, 6> planes{};
    for (int i = 0; i < 3; ++i) {
        for (int sign = 0; sign < 2; ++sign) {
            // Clip space keeps -w <= x <= w, so row 3 plus row i gives the lower bound and row 3
            // minus row i the upper one, for x, y and z in turn.
            float s = sign ? -1.0f : 1.0f;
            Plane p{m.at(3, 0) + s * m.at(i, 0), m.at(3, 1) + s * m.at(i, 1), m.at(3, 2) + s * m.at(i, 2),
                    m.at(3, 3) + s * m.at(i, 3)};
            float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
            // Without unit normals the plane sum could not be compared with a radius. A zero
            // normal is left as it is to avoid dividing by zero.
            if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
            planes[static_cast<size_t>(i * 2 + sign)] = p;
        }
    }
    return planes;
}

bool SphereVisible(const std::array<Plane, 6>& planes, const Vector3& c, float r) {
    for (const Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

// The first three columns are the scaled axes, so their lengths are the scales. Taking the largest
// makes the bounding sphere cover a stretched mesh: scales 2, 1 and 3 give 3.
float MaxAxisScale(const Matrix4x4& m) {
    float sx = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2];
    float sy = m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6];
    float sz = m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10];
    return std::sqrt(std::max(sx, std::max(sy, sz)));
}

// Bounding radius of a mesh kind around its origin (the same at every detail).
float MeshRadius(PrimitiveKind kind) {
    // Built once, on the first call, since generating the meshes for every item would be wasteful.
    // The kind indexes the table directly, so callers must rule out Count and above first, as
    // Prepare does.
    static const std::array<float, static_cast<size_t>(PrimitiveKind::Count)> radii = [] {
        std::array<float, static_cast<size_t>(PrimitiveKind::Count)> r{};
        for (size_t k = 0; k < r.size(); ++k) r[k] = BuildPrimitiveMesh(static_cast<PrimitiveKind>(k)).boundingRadius;
        return r;
    }();
    return radii[static_cast<size_t>(kind)];
}

}  // namespace

// The GL objects are deleted here if Shutdown has not run yet, so the context must still be
// current when the renderer is destroyed.
Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(std::string& error) {
    if (ready_) return true;
    if (!textured_.Build("mesh shader", kMeshVertex, kMeshFragment, error)) return false;
    if (!flat_.Build("flat mesh shader", kMeshVertex, kFlatFragment, error)) return false;
    if (!shadowProgram_.Build("shadow shader", kShadowVertex, kShadowFragment, error)) return false;
    // Only the textured program has a sampler; the flat one declares no uTexture.
    uTexture_ = textured_.program.Uniform("uTexture");
    uShadowViewProj_ = shadowProgram_.Uniform("uViewProj");

    glGenBuffers(1, &instanceVbo_);
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count); ++k)
        for (int d = 0; d < static_cast<int>(MeshDetail::Count); ++d)
            UploadMesh(static_cast<PrimitiveKind>(k), static_cast<MeshDetail>(d));

    // Blob shadows: one quad (-1..1 in x/z), instanced.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &shadowQuadVbo_);
    glGenBuffers(1, &shadowInstanceVbo_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceVbo_);
    // Each shadow is five floats: centre x, y, z and radius at offset 0, then opacity at byte 16.
    // Prepare appends them in this order, so the two must change together. The divisor of 1 steps
    // them per shadow instead of per corner.
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // GL holds an error until it is read, so this one check covers the buffer and vertex array
    // calls above.
    GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "renderer: GL error " + std::to_string(status) + " while creating meshes";
        return false;
    }
    TextureStore::SetCurrent(&textures_);
    ready_ = true;
    return true;
}

// Uniform locations belong to one program, so the textured and flat shaders each keep their own
// set, even though they share a vertex shader.
bool Renderer::MeshShader::Build(const char* name, const char* vertex, const char* fragment, std::string& error) {
    if (!program.Build(name, vertex, fragment, error)) return false;
    uViewProj = program.Uniform("uViewProj");
    uCameraPos = program.Uniform("uCameraPos");
    uLightDir = program.Uniform("uLightDir");
    uLightColor = program.Uniform("uLightColor");
    uAmbient = program.Uniform("uAmbient");
    return true;
}

void Renderer::MeshShader::SetFrame(const PreparedView& view, const RenderCamera& camera, const SceneLight& light) const {
    // glUniform calls act on the program in use, so this must come first. The program stays bound
    // on return, which DrawCamera relies on.
    glUseProgram(program.id());
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, view.viewProjection.m);
    glUniform3f(uCameraPos, camera.position.x, camera.position.y, camera.position.z);
    Vector3 dir = light.direction.normalized();
    // A normalised direction has squared length of about 1, so anything below one half means there
    // was no usable direction, and the light then falls straight down.
    if (dir.sqrMagnitude() < 0.5f) dir = Vector3::down();
    glUniform3f(uLightDir, dir.x, dir.y, dir.z);
    // A negative intensity counts as no light instead of darkening the ambient term.
    float li = std::max(0.0f, light.intensity);
    glUniform3f(uLightColor, light.color.r * li, light.color.g * li, light.color.b * li);
    glUniform3f(uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
}

void Renderer::UploadMesh(PrimitiveKind kind, MeshDetail detail) {
    MeshData data = BuildPrimitiveMesh(kind, detail);
    GpuMesh& mesh = Mesh(kind, detail);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is recorded in the bound vertex array, so it has to happen while
    // mesh.vao is bound; DrawBatches then binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Locations 3 to 7 are the model matrix columns and the colour. Only their enabling and
    // per-instance stepping are fixed here; their pointers move with each batch and are set in
    // DrawBatches.
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

void Renderer::Shutdown() {
    // Makes a second call harmless, such as the destructor's after an explicit Shutdown.
    if (!ready_) return;
    // Withdraws the current store only if it is this renderer's, so one installed by another
    // renderer stays in place.
    if (TextureStore::Current() == &textures_) TextureStore::SetCurrent(nullptr);
    textures_.Clear();
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        m = {};
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteBuffers(1, &shadowQuadVbo_);
    glDeleteBuffers(1, &shadowInstanceVbo_);
    instanceVbo_ = shadowVao_ = shadowQuadVbo_ = shadowInstanceVbo_ = 0;
    textured_.program.Release();
    flat_.program.Release();
    shadowProgram_.Release();
    ready_ = false;
}

// Makes no GL calls itself: it turns the list into the arrays DrawCamera uploads. `out` is reused
// between calls so its vectors keep their capacity.
void Renderer::Prepare(const RenderList& list, const engine::RenderCamera& camera, int width, int height,
                       PreparedView& out) {
    // Cleared before the early return below, so a viewport under one pixel yields nothing to draw
    // instead of the previous camera's items.
    out.instances.clear();
    out.batches.clear();
    out.shadows.clear();
    out.culled = 0;
    Rect px = camera.PixelRect(static_cast<float>(width), static_cast<float>(height));
    if (px.width < 1 || px.height < 1) return;
    out.viewProjection = camera.ProjectionMatrix(px.width / px.height) * camera.ViewMatrix();
    std::array<Plane, 6> planes = FrustumPlanes(out.viewProjection);
    // Pixels per world unit at unit distance (perspective) or anywhere (orthographic).
    float pixelsPerUnit = camera.orthographic
        ? px.height / (2.0f * std::max(camera.orthographicSize, 1e-4f))
        : px.height / (2.0f * std::tan(camera.VerticalFieldOfView(px.width / px.height) * Mathf::Deg2Rad * 0.5f));
    Vector3 forward = camera.rotation.normalized() * Vector3::forward();
    // The same lower limit as in ProjectionMatrix; it also keeps the distance used as a divisor
    // below above zero.
    float nearPlane = std::max(camera.nearClipPlane, 1e-4f);

    // Visible items, keyed so that sorting groups them into batches.
    auto& visible = out.sortScratch;
    visible.clear();
    for (uint32_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        // The mesh check must come before MeshRadius, which indexes a table by kind. Fully
        // transparent items are counted as culled as well.
        if (item.mesh >= PrimitiveKind::Count || !camera.DrawsLayer(item.layer) || item.color.a <= 0.0f) {
            ++out.culled;
            continue;
        }
        // The translation column is where the mesh's origin lands, and the bounding radius is
        // measured around that origin.
        Vector3 centre{item.model.m[12], item.model.m[13], item.model.m[14]};
        float radius = MeshRadius(item.mesh) * MaxAxisScale(item.model);
        if (!SphereVisible(planes, centre, radius)) {
            ++out.culled;
            continue;
        }
        // Depth along the view axis, as the projection divides by it. Items beside or behind the
        // camera are held at the near plane. Orthographic size does not change with distance,
        // hence 1.
        float distance = camera.orthographic ? 1.0f : std::max(Vector3::Dot(centre - camera.position, forward), nearPlane);
        // Compares the radius on screen in pixels: a radius of 0.5 at distance 20, with a 60
        // degree view 1080 pixels high, covers 0.5 * 935 / 20, or about 23 pixels.
        uint64_t detail = radius * pixelsPerUnit / distance < kLowDetailRadiusPixels ? 1u : 0u;
        uint64_t blended = item.color.a < 1.0f ? 1u : 0u;
        // Bit 44 is blending, bits 36 to 43 the mesh, bit 32 the detail and the low 32 bits the
        // texture. Opaque items therefore sort first, and items that can share one draw call end
        // up side by side.
        uint64_t key = (blended << 44) | (static_cast<uint64_t>(item.mesh) << 36) | (detail << 32) | item.texture;
        visible.emplace_back(key, i);
    }
    // Equal keys fall back to the item index, so items within a batch keep the list's order and
    // the result is the same on each run.
    std::sort(visible.begin(), visible.end());

    out.instances.resize(visible.size());
    uint64_t lastKey = ~0ull;
    for (uint32_t v = 0; v < visible.size(); ++v) {
        const DrawItem& item = list.items[visible[v].second];
        PreparedView::Instance& inst = out.instances[v];
        std::memcpy(inst.model, item.model.m, sizeof(inst.model));
        inst.color[0] = item.color.r;
        inst.color[1] = item.color.g;
        inst.color[2] = item.color.b;
        inst.color[3] = item.color.a;
        // A new batch starts wherever the key changes: keys A, A, B give one batch with first 0
        // and count 2, and another with first 2 and count 1.
        if (out.batches.empty() || visible[v].first != lastKey) {
            lastKey = visible[v].first;
            MeshDetail detail = static_cast<MeshDetail>((lastKey >> 32) & 1u);
            out.batches.push_back({item.mesh, detail, item.texture, item.color.a < 1.0f, v, 0});
        }
        ++out.batches.back().count;
    }

    for (const BlobShadow& s : list.shadows) {
        // Written as !(x > 0) so that NaN is rejected along with zero and negative values.
        if (!camera.DrawsLayer(s.layer) || !(s.radius > 0) || !(s.opacity > 0)) continue;
        out.shadows.insert(out.shadows.end(),
                           {s.position.x, s.position.y + kShadowLift, s.position.z, s.radius, Mathf::Clamp01(s.opacity)});
    }
}

void Renderer::Render(const RenderList& list, std::span<const engine::RenderCamera> cameras, int width, int height) {
    // Reset before the early return, so a frame that draws nothing reports zeros and not the last
    // frame's counts.
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    // Stable by depth: equal depths keep the caller's order.
    std::vector<const engine::RenderCamera*> order;
    order.reserve(cameras.size());
    for (const engine::RenderCamera& c : cameras) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->depth < b->depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // glClear ignores the viewport but obeys the scissor, so without this each camera would clear
    // the whole screen and wipe the ones drawn before it.
    glEnable(GL_SCISSOR_TEST);
    for (const engine::RenderCamera* camera : order) DrawCamera(list, *camera, width, height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::DrawCamera(const RenderList& list, const engine::RenderCamera& camera, int width, int height) {
    Rect px = camera.PixelRect(static_cast<float>(width), static_cast<float>(height));
    GLint x = static_cast<GLint>(std::lround(px.x)), y = static_cast<GLint>(std::lround(px.y));
    // Rounds the edges and subtracts, so neighbouring viewports meet exactly: a 101 pixel screen
    // split in half gives 0..51 and 51..101, where rounding each width would give 51 twice and
    // overlap.
    GLsizei w = static_cast<GLsizei>(std::lround(px.x + px.width)) - x;
    GLsizei h = static_cast<GLsizei>(std::lround(px.y + px.height)) - y;
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    if (camera.ClearsColor()) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.ClearsDepth()) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) {
        // The depth mask also applies to glClear, so with writes off the depth buffer would keep
        // its old contents.
        glDepthMask(GL_TRUE);
        glClear(clear);
    }

    Prepare(list, camera, width, height, view_);
    stats_.items += static_cast<int>(view_.instances.size());
    stats_.culled += view_.culled;

    flat_.SetFrame(view_, camera, list.light);
    // Set after the flat shader so that the textured program is the one in use when uTexture_ is
    // assigned on the next line.
    textured_.SetFrame(view_, camera, list.light);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // One upload holds the instances of all batches, opaque and blended; DrawBatches picks its
    // part by byte offset.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(view_.instances.size() * sizeof(PreparedView::Instance)),
                 view_.instances.data(), GL_STREAM_DRAW);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque items go first and write depth, so that shadows and blended items are hidden behind
    // them but still blend over what lies in front.
    DrawBatches(false);
    DrawShadows();
    glEnable(GL_BLEND);
    // Alpha adds up as coverage: 0.5 over an opaque pixel stays 1, where the colour factors would
    // lower it to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items test depth but do not write it, so one cannot cut out another drawn after it.
    glDepthMask(GL_FALSE);
    // DrawShadows may have left its own buffer bound, and the attribute pointers set in
    // DrawBatches take whichever buffer is bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    DrawBatches(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the batches of one kind from view_. The caller sets the blend and depth state and must
// have instanceVbo_ bound.
void Renderer::DrawBatches(bool blended) {
    using Instance = PreparedView::Instance;
    // Zero matches no built program, so the first batch always selects its own; later ones switch
    // only when the program differs.
    GLuint current = 0;
    for (const PreparedView::Batch& b : view_.batches) {
        if (b.blended != blended) continue;
        const GLuint program = b.texture ? textured_.program.id() : flat_.program.id();
        if (program != current) glUseProgram(current = program);
        const GpuMesh& mesh = Mesh(b.mesh, b.detail);
        glBindVertexArray(mesh.vao);
        // Point the per-item attributes at this batch (no base-instance draw in GLES 3.0).
        size_t base = static_cast<size_t>(b.first) * sizeof(Instance);
        // Each column is four floats, so column 2 of a batch starting at instance 3 lies at 3 *
        // sizeof(Instance) + 32 bytes.
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, color)));
        if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
}

void Renderer::DrawShadows() {
    if (view_.shadows.empty()) return;
    glUseProgram(shadowProgram_.id());
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, view_.viewProjection.m);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(view_.shadows.size() * sizeof(float)), view_.shadows.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Darken colour only; leave the framebuffer's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadow slightly towards the viewer in depth, on top of the lift Prepare adds,
    // since a small world offset can vanish in depth precision far away.
    glPolygonOffset(-1.0f, -1.0f);
    // A flat quad has no inside, so it is drawn whichever way its strip winds.
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(view_.shadows.size() / 5));
    ++stats_.drawCalls;
    // Render enables culling once for all cameras, so it has to be restored here for the blended
    // batches and the next camera.
    glEnable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Reads from the framebuffer bound for reading and returns rows top first, as WritePng expects. A
// size of zero or less gives an empty vector.
std::vector<uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0) return pixels;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends inwards; with an odd height the middle row stays put, so height 5
    // swaps 0 with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

// An invalid size needs no check here: ReadPixels returns no pixels and WritePng then fails and
// fills `error`.
bool Renderer::SaveScreenshot(const std::string& path, int width, int height, std::string& error) const {
    return WritePng(path, width, height, ReadPixels(width, height), error);
}

}  // namespace engine
