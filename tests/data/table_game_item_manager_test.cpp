/*
 * Checks item row and icon lookups, and setting an icon on an image widget, against three resource
 * roots: the packaged assets, a table naming an icon its atlas lacks, and a root with no tables.
 * Each test prepares its root, then passes it with a check function to one helper that sets the
 * root, builds a headless world, starts capturing the log and runs the check. The checks read both
 * the returned pointers and the captured lines.
 */
#include "data/game_item_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fstream>

#include "data/korvo_data_serializer.h"
#include "fresh_process.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace {

struct Lines {
    Lines() {
        engine::LogStream::SetEcho(false);
        // The callback stores this, so the object must stay where it was built until its
        // destructor unsubscribes.
        id = engine::LogStream::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) { all.push_back({type, text}); });
    }
    ~Lines() { engine::LogStream::Unsubscribe(id); }
    bool Has(engine::LogType type, const std::string& part) const {
        // The match is on a substring, so whatever surrounds the message in a logged line does not
        // matter.
        for (const auto& [t, text] : all)
            if (t == type && text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<engine::LogType, std::string>> all;
    int id = 0;
};

// Runs check on the item manager of a headless world over the resources at
// `root`, with the log captured. DICT_ITEMS loads once per process: each case
// runs in a fresh copy of the test program (IN_FRESH_PROCESS).
void WithItems(const std::string& root, void (*check)(GameItemManager& items, Lines& log)) {
    engine::Resources::SetRoot(root);
    engine::World world;
    world.SetHeadless(true);
    // Declared after the world and so destroyed first: lines logged while the world is torn down
    // are not captured.
    Lines log;
    GameItemManager* items = GameItemManager::Instance();
    // A fatal assertion returns from this function, so check never dereferences a null manager.
    ASSERT_NE(items, nullptr);
    check(*items, log);
}

// With the tables and atlas the build packages.
void CheckPackagedItems(GameItemManager& items, Lines& log) {
    const ITEMS_DATA* coin = items.GetItemData(2010101);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->ICON, "coin");
    EXPECT_EQ(items.GetItemData(42), nullptr);

    const KX::Sprite* icon = items.GetItemIcon(2010102);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "diamond");
    EXPECT_EQ(items.GetItemIcon(42), nullptr);
    EXPECT_TRUE(log.Has(engine::LogType::Error, "[Korvo] GameItemManager: no ITEMS row for id=42"));

    engine::Image* image = engine::GameObject::Create("icon")->AddComponent<engine::Image>();
    items.SetItemIcon(2010101, image);
    EXPECT_EQ(image->atlas, "items");
    EXPECT_EQ(image->sprite, "coin");
    // The GetItemIcon(42) call above logged the same text. Without this clear, the check after
    // SetItemIcon(42) would pass on that old line.
    log.all.clear();
    items.SetItemIcon(42, image);  // refused: the coin stays
    EXPECT_EQ(image->sprite, "coin");
    EXPECT_TRUE(log.Has(engine::LogType::Error, "[Korvo] GameItemManager: no ITEMS row for id=42"));
    items.SetItemIcon(2010101, nullptr);
    EXPECT_TRUE(log.Has(engine::LogType::Error, "SetItemIcon id=2010101 without an image"));
}

// A row whose icon the atlas lacks clears the widget's sprite.
void CheckIconMissingFromAtlas(GameItemManager& items, Lines&) {
    engine::Image* image = engine::GameObject::Create("icon")->AddComponent<engine::Image>();
    // Starting from a real sprite proves that the empty name below comes from clearing, not from a
    // new image's initial state.
    image->SetSprite("items", "coin");
    items.SetItemIcon(7, image);
    EXPECT_EQ(image->sprite, "");
    EXPECT_EQ(items.GetItemIcon(7), nullptr);
}

// Without Data/ITEMS: every lookup finds nothing and says why.
void CheckMissingTable(GameItemManager& items, Lines& log) {
    EXPECT_EQ(items.GetItemData(2010101), nullptr);
    EXPECT_EQ(items.GetItemIcon(2010101), nullptr);
    // The missing table arrives as an Exception line, while the unknown id 42 gives an Error line.
    EXPECT_TRUE(log.Has(engine::LogType::Exception, "table ITEMS is not loaded"));
}

}  // namespace

TEST(GameItemManager, FindsRowsAndIconsOfThePackagedItems) {
    IN_FRESH_PROCESS(WithItems(LAUNDRY_ASSETS_DIR, CheckPackagedItems));
}

TEST(GameItemManager, IconMissingFromTheAtlasClearsTheImage) {
    const auto dir = std::filesystem::temp_directory_path() / ("table_icons_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Data");
    std::filesystem::create_directories(dir / "atlases");
    // The real atlas is copied so that the icon name is the only thing missing.
    for (const char* f : {"items.png", "items.json"})
        std::filesystem::copy_file(std::filesystem::path(LAUNDRY_TEST_SOURCE_DIR) / "assets/atlases" / f,
                                   dir / "atlases" / f, std::filesystem::copy_options::overwrite_existing);
    ITEMS table;
    // Row 7 points at the existing atlas "items" but at a sprite name chosen to be absent from it.
    table.Para.Add(7, ITEMS_DATA{7, "odd", "", 0, 0, "items", "no_such_icon", ""});
    std::ofstream(dir / "Data/ITEMS", std::ios::binary) << KorvoDataSerializer::Serialize(table);
    IN_FRESH_PROCESS(WithItems(dir.string(), CheckIconMissingFromAtlas));
    std::filesystem::remove_all(dir);
}

TEST(GameItemManager, MissingTableGivesNothingAndAnErrorLine) {
    const auto dir = std::filesystem::temp_directory_path() / ("table_items_" + std::to_string(::getpid()));
    // The root exists but gets no Data directory, so the ITEMS lookup has no file to find.
    std::filesystem::create_directories(dir);
    IN_FRESH_PROCESS(WithItems(dir.string(), CheckMissingTable));
    std::filesystem::remove_all(dir);
}
