// Named GL textures for materials and UI images. An id is the GL texture
// name (so it doubles as an ImTextureID); 0 means "no texture". Needs a
// current GL context; headless runs never create one.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct TextureInfo {
    uint32_t id = 0;
    int width = 0;
    int height = 0;
};

class TextureStore {
public:
    TextureStore() = default;
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The store of the running renderer, or nullptr (headless, or before the
    // window opened).
    static TextureStore* Current();
    static void SetCurrent(TextureStore* store);

    // Creates (or replaces) a texture from tightly packed RGBA8 rows, top row
    // first. Returns 0 and logs an error for empty or oversized input.
    uint32_t Create(const std::string& name, int width, int height, const uint8_t* rgba, bool smooth = true);
    // Decodes PNG (or any format stb_image reads) bytes. Returns 0 and logs an
    // error naming `name` when the bytes do not decode.
    uint32_t Load(const std::string& name, std::span<const uint8_t> encoded, bool smooth = true);
    uint32_t Find(std::string_view name) const;
    // Counts the textures created or replaced: a picture that names a texture
    // by id is stale once this moves.
    uint64_t generation() const { return generation_; }
    TextureInfo Info(std::string_view name) const;
    void Clear();

private:
    std::unordered_map<std::string, TextureInfo> textures_;
    uint64_t generation_ = 0;
};

}  // namespace engine
