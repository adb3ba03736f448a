/*
 * Checks how sprites are looked up by atlas and name, from the packaged atlas and from small ones
 * written for a test. An atlas is a JSON file naming a texture and its sprite rectangles; loading
 * decodes the image and keeps the result in a cache shared by the tests. That is why the cache is
 * cleared before files change. A damaged atlas yields null and a logged error, while a bad
 * rectangle costs just that sprite.
 */
#include "foundation/image_helper.h"

#include "support/world_fixture.h"

using KX::ImageHelper;
using KX::SpriteAtlas;

namespace {

TEST(ImageHelper, PackagedItemsAtlasHasCoinAndDiamond) {
    SpriteAtlas::ClearCache();
    const KX::Sprite* coin = ImageHelper::GetSprite("items", "coin");
    const KX::Sprite* diamond = ImageHelper::GetSprite("items", "diamond");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(coin->rect, engine::Rect(0, 0, 64, 64));
    EXPECT_EQ(diamond->rect, engine::Rect(64, 0, 64, 64));
    EXPECT_EQ(coin->atlasWidth, 128);
    EXPECT_EQ(coin->atlasHeight, 64);
    // The rectangle starts at x = 64 of 128, so u runs from 0.5 to 1, and v covers the full
    // height.
    EXPECT_EQ(diamond->uv0(), engine::Vector2(0.5f, 0));
    EXPECT_EQ(diamond->uv1(), engine::Vector2(1, 1));
    ASSERT_TRUE(coin->image);
    // Row 32, column 20, with 128 pixels per row and 4 bytes per pixel: byte 16464, inside the
    // coin's 64 by 64 area.
    const uint8_t* centre = &coin->image->rgba[(32 * 128 + 20) * 4];
    EXPECT_GT(centre[0], 200) << "gold";
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(coin->image->rgba[3], 0) << "transparent corner";
    EXPECT_EQ(coin->textureId(), 0u) << "no renderer in a headless run";
    // The short name and the path form must reach the same cached atlas, so the pointers are
    // equal.
    EXPECT_EQ(ImageHelper::GetSprite("atlases/items", "coin"), coin) << "loaded once";
}

class ImageHelperFiles : public test_support::WorldTest {
protected:
    // Cleared on both sides, so a test neither sees an atlas cached earlier nor leaves its own to
    // later tests.
    ImageHelperFiles() { SpriteAtlas::ClearCache(); }
    ~ImageHelperFiles() override { SpriteAtlas::ClearCache(); }
    void CopyPackagedPng(const char* to) {
        std::ifstream in(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/assets/atlases/items.png", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        WriteResource(to, s.str());
    }
};

TEST_F(ImageHelperFiles, MissingOrDamagedAtlasesGiveNothingAndSaySo) {
    struct Case {
        const char* json;  // nullptr: no file
        const char* error;
    };
    // The rows fail at successive stages: finding the JSON, parsing it, reading the texture key,
    // finding the image, decoding it.
    const Case cases[] = {
        {nullptr, "Sprite atlas not found: atlases/bad.json"},
        {"{\"texture\": ", "atlases/bad.json is damaged"},
        {"{\"sprites\": {}}", "needs \"texture\""},
        {"{\"texture\": \"none.png\", \"sprites\": {}}", "image not found: atlases/none.png"},
        {"{\"texture\": \"garbage.png\", \"sprites\": {}}", "does not decode"},
    };
    WriteResource("atlases/garbage.png", "not a png");
    for (const auto& c : cases) {
        SpriteAtlas::ClearCache();
        // Without this, a row with no JSON could find the file of an earlier row.
        std::filesystem::remove(root_ / "atlases/bad.json");
        if (c.json) WriteResource("atlases/bad.json", c.json);
        test_support::LogCapture log;
        EXPECT_EQ(ImageHelper::GetSprite("bad", "coin"), nullptr);
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
    }
}

TEST_F(ImageHelperFiles, BadRectanglesAreSkippedAndUnknownSpritesAreNull) {
    CopyPackagedPng("atlases/mixed.png");
    // "outside" ends at 100 + 64 = 164, beyond the width of 128; the other two bad entries are not
    // lists of four numbers.
    WriteResource("atlases/mixed.json", R"({"texture": "mixed.png", "sprites": {
        "ok": {"rect": [0, 0, 10, 10]},
        "outside": {"rect": [100, 0, 64, 64]},
        "short": {"rect": [0, 0, 10]},
        "text": {"rect": "0 0 1 1"}}})");
    test_support::LogCapture log;
    const SpriteAtlas* atlas = SpriteAtlas::Load("mixed");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->spriteCount(), 1u);
    // One error per bad entry, counted before the failing lookup below logs its own message.
    EXPECT_EQ(log.Count(engine::LogType::Error), 3);
    EXPECT_NE(ImageHelper::GetSprite("mixed", "ok"), nullptr);
    EXPECT_EQ(ImageHelper::GetSprite("mixed", "outside"), nullptr);
    EXPECT_TRUE(log.Contains("atlas mixed has no sprite outside"));
}

}  // namespace

#if __has_include("platform/ui/ui_sprite.h")  // runs once the engine's UI sprites are in
#include "foundation/sprite_atlas_resolver.h"
#include "platform/ui/ui_sprite.h"

namespace {

TEST(SpriteAtlasResolver, UiImagesFindAtlasSprites) {
    SpriteAtlas::ClearCache();
    KX::InstallSpriteAtlasResolver();
    engine::UiSprite s;
    ASSERT_TRUE(engine::ResolveUiSprite("items", "diamond", s));
    EXPECT_EQ(s.uv0, engine::Vector2(0.5f, 0));
    EXPECT_EQ(s.uv1, engine::Vector2(1, 1));
    EXPECT_EQ(s.size, engine::Vector2(64, 64));
    EXPECT_EQ(s.texture, 0u) << "headless";
    EXPECT_FALSE(engine::ResolveUiSprite("items", "ruby", s));
    // The resolver is global, so it is removed again for the tests that follow.
    engine::SetUiSpriteResolver(nullptr);
}

}  // namespace
#endif
