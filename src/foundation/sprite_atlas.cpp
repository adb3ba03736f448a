/*
 * Loads sprite atlases from a JSON description and its image, and keeps them in a process-wide
 * cache keyed by the normalised atlas path. Load checks the description, decodes the image to RGBA
 * and then builds the sprites, which all share that one image. Pixels stay in memory until a
 * sprite is asked for its texture id, and only then go to the texture store. Only complete loads
 * are cached, so a failed one is tried and logged again at the next call.
 */
#include "foundation/sprite_atlas.h"

#include <stb_image.h>  // decoding; the implementation comes with libstb

#include <cmath>
#include <unordered_map>

#include "platform/json_guard.h"
#include "platform/log.h"
#include "platform/render/texture_store.h"
#include "platform/resources.h"

namespace KX {
namespace {

// The atlases are held by pointer, so the addresses Load hands out survive a rehash of the map.
std::unordered_map<std::string, std::unique_ptr<SpriteAtlas>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<SpriteAtlas>> cache;
    return cache;
}

std::string AtlasPath(std::string_view name) {
    std::string path(name);
    // Both "items" and "atlases/items" end up as "atlases/items", so they share one cache entry.
    if (path.rfind("atlases/", 0) != 0) path = "atlases/" + path;
    return path;
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    // Keeps the slash, so "atlases/items" gives "atlases/" and a file name can be appended
    // directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ReadRect(const nlohmann::json& j, engine::Rect& out) {
    if (!j.is_array() || j.size() != 4) return false;
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
        if (!std::isfinite(v[i])) return false;
    }
    // Reached only when all four numbers are finite, so a refused array leaves the caller's
    // rectangle as it was.
    out = engine::Rect(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace

engine::Vector2 Sprite::uv0() const {
    if (atlasWidth <= 0 || atlasHeight <= 0) return {};
    return {rect.x / atlasWidth, rect.y / atlasHeight};
}

engine::Vector2 Sprite::uv1() const {
    if (atlasWidth <= 0 || atlasHeight <= 0) return {};
    // A sprite at x = 32, 16 wide, in an atlas 128 wide runs from u = 0.25 to u = 48 / 128 =
    // 0.375.
    return {(rect.x + rect.width) / atlasWidth, (rect.y + rect.height) / atlasHeight};
}

uint32_t Sprite::textureId() const {
    engine::TextureStore* store = engine::TextureStore::Current();
    if (!store || !image) return 0;
    // The key is the atlas path, so whichever sprite asks first uploads the image and the others
    // find the same texture.
    if (uint32_t id = store->Find(image->key)) return id;
    return store->Create(image->key, image->width, image->height, image->rgba.data());
}

const SpriteAtlas* SpriteAtlas::Load(std::string_view atlasName) {
    std::string path = AtlasPath(atlasName);
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();

    std::string file = path + ".json";
    auto text = engine::Resources::LoadText(file);
    if (!text) {
        engine::LogError("Sprite atlas not found: " + file);
        return nullptr;
    }
    std::string error;
    auto doc = engine::ParseJsonGuarded(*text, engine::kDefaultJsonMaxDepth, &error);
    // The object test has to come before the key lookups, which throw on other JSON types. An
    // absent key reads as null and fails its type test.
    if (!doc || !doc->is_object() || !(*doc)["texture"].is_string() || !(*doc)["sprites"].is_object()) {
        engine::LogError("Sprite atlas " + file + " is damaged: " +
                         (error.empty() ? std::string("needs \"texture\" and \"sprites\"") : error));
        return nullptr;
    }
    std::string texture = DirectoryOf(path) + (*doc)["texture"].get<std::string>();
    auto bytes = engine::Resources::LoadBytes(texture);
    if (!bytes || bytes->empty()) {
        engine::LogError("Sprite atlas " + file + ": image not found: " + texture);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever channels the file has; the copy of w * h * 4 bytes below
    // relies on it.
    stbi_uc* pixels = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!pixels) {
        engine::LogError("Sprite atlas " + file + ": image does not decode: " + texture);
        return nullptr;
    }
    auto image = std::make_shared<SpriteAtlasImage>();
    image->key = path;
    image->width = w;
    image->height = h;
    image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);

    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->m_path = path;
    for (auto& [name, entry] : (*doc)["sprites"].items()) {
        engine::Rect r;
        // ReadRect must succeed before r is tested. Touching the edge is allowed: x = 48 with
        // width 16 fits a 64 pixel wide image. One bad sprite is skipped and the rest still load.
        if (!entry.is_object() || !entry.contains("rect") || !ReadRect(entry["rect"], r) || r.width <= 0 ||
            r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > w || r.y + r.height > h) {
            engine::LogError("Sprite atlas " + file + ": sprite \"" + name +
                             "\" needs \"rect\": [x, y, w, h] inside the " + std::to_string(w) + "x" +
                             std::to_string(h) + " image; skipped");
            continue;
        }
        atlas->m_sprites.emplace(name, Sprite{path, name, r, w, h, image});
    }
    // Taken before the move, which leaves the unique_ptr empty.
    const SpriteAtlas* result = atlas.get();
    cache.emplace(path, std::move(atlas));
    return result;
}

void SpriteAtlas::ClearCache() { Cache().clear(); }

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : &it->second;
}

}  // namespace KX
