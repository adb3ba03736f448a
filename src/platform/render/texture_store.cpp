/*
 * Keeps GL textures in a map by name, together with their sizes, and hands out one store as the
 * current one for the process. Load decodes image bytes and passes the pixels to Create, which
 * uploads them and records the entry that Find and Info look up. Creating, replacing and clearing
 * textures issue GL calls, so they need the context current.
 */
#include "platform/render/texture_store.h"

#include <stb_image.h>  // decoding only; the implementation comes from libstb

#include "platform/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/mip_chain.h"

namespace engine {
namespace {
TextureStore* g_current = nullptr;
constexpr int kMaxTextureSide = 8192;
}  // namespace

// Clear deletes the GL textures, so a store that holds some must go before its context does.
// Resetting g_current keeps Current() from returning a dead store.
TextureStore::~TextureStore() {
    Clear();
    if (g_current == this) g_current = nullptr;
}

TextureStore* TextureStore::Current() { return g_current; }
void TextureStore::SetCurrent(TextureStore* store) { g_current = store; }

uint32_t TextureStore::Create(const std::string& name, int width, int height, const uint8_t* rgba, bool smooth) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        Log(LogType::Error, "Texture \"" + name + "\": bad size " + std::to_string(width) + "x" + std::to_string(height));
        return 0;
    }
    GLuint id = 0;
    // A known name keeps its GL id and gets new contents, so ids already handed out go on working;
    // generation_ tells holders that the picture or size changed.
    auto it = textures_.find(name);
    if (it != textures_.end()) id = it->second.id;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Set on each call, because a reused id may have had the other `smooth` value. GL_NEAREST
    // reads level 0 alone, so that case needs no smaller levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (smooth) {
        // Levels made here, not by glGenerateMipmap (see mip_chain.h).
        RgbaImage level{width, height, {}};
        const uint8_t* pixels = rgba;
        // A mipmapping filter needs the levels down to 1x1, or GL treats the texture as
        // incomplete. Hence the loop runs until both sides are 1: an 8x2 image needs 4x1, 2x1 and
        // 1x1 as levels 1 to 3.
        for (GLint i = 1; level.width > 1 || level.height > 1; ++i) {
            // `pixels` may point into `level` itself; the call finishes reading it before the
            // assignment replaces that buffer.
            level = HalveRgba(level.width, level.height, pixels);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.rgba.data());
            pixels = level.rgba.data();
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    textures_[name] = {id, width, height};
    ++generation_;
    return id;
}

uint32_t TextureStore::Load(const std::string& name, std::span<const uint8_t> encoded, bool smooth) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return RGBA whatever the source has, which is the layout Create
    // expects.
    stbi_uc* pixels = encoded.empty() ? nullptr
                                      : stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h,
                                                              &channels, 4);
    if (!pixels) {
        Log(LogType::Error, "Texture \"" + name + "\": cannot decode image (" +
                                (encoded.empty() ? std::string("no data") : std::string(stbi_failure_reason())) + ")");
        return 0;
    }
    uint32_t id = Create(name, w, h, pixels, smooth);
    stbi_image_free(pixels);
    return id;
}

uint32_t TextureStore::Find(std::string_view name) const { return Info(name).id; }

TextureInfo TextureStore::Info(std::string_view name) const {
    auto it = textures_.find(std::string(name));
    // An unknown name yields a zeroed TextureInfo, which is how Find comes to return 0.
    return it == textures_.end() ? TextureInfo{} : it->second;
}

void TextureStore::Clear() {
    for (auto& [name, info] : textures_) {
        GLuint id = info.id;
        if (id) glDeleteTextures(1, &id);
    }
    textures_.clear();
}

}  // namespace engine
