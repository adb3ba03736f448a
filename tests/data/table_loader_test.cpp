/*
 * Writes small table files into a temporary resources root, has DataLoader read them back, and
 * checks both the returned table and what was logged. Success and a missing file leave the log
 * empty, while damaged bytes give nothing plus one error line. The TableCache tests replace the
 * file with a counting lambda, to show that loading waits for the first use and happens once, even
 * when it fails. The last test joins the two through DICT_ITEMS and DICT_LEVEL. The resources root
 * and the log settings are shared by the process, so the fixture and the log capture put back what
 * they change.
 */
#include "data/data_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/dict_items.h"
#include "data/dict_level.h"
#include "data/korvo_data_serializer.h"
#include "data/table_cache.h"
#include "fresh_process.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "table_wire.h"

namespace fs = std::filesystem;
using namespace table_wire;

namespace {

struct LoggedLine {
    engine::LogType type;
    std::string text;
};

// The subscribed lambda holds this object's address, so a capture has to stay where it was built
// until its destructor unsubscribes.
class CapturedLog {
public:
    // The echo setting is read here, before the body turns it off, so that the destructor can
    // restore the earlier value.
    CapturedLog() : m_echo(engine::LogStream::Echo()) {
        engine::LogStream::SetEcho(false);
        m_id = engine::LogStream::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) { lines.push_back({type, text}); });
    }
    ~CapturedLog() {
        engine::LogStream::Unsubscribe(m_id);
        engine::LogStream::SetEcho(m_echo);
    }
    std::vector<LoggedLine> lines;

private:
    bool m_echo = true;
    int m_id = 0;
};

// A resources root of the test's own, restored afterwards.
class TableLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "table_loader_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why the path sits in a
        // writable string and is copied to m_dir afterwards.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_dir = dir;
        fs::create_directories(m_dir / "Data");
        m_oldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(m_dir.string());
    }
    void TearDown() override {
        engine::Resources::SetRoot(m_oldRoot);
        // With an error_code, a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Replaces a file of the same name, which lets a loop write one damaged LEVEL after another.
    // The stream closes on return, so the bytes are in the file before the next load.
    void WriteTable(const std::string& name, const std::string& bytes) {
        std::ofstream out(m_dir / "Data" / name, std::ios::binary);
        out << bytes;
    }

    fs::path m_dir;
    std::string m_oldRoot;
};

// Both entries have key 5. The first is accepted and the second, at index 1, is refused, hence
// "Para entry 1: duplicate key 5" in the expected message.
const std::string kDuplicateLevels = Entry(5, Int(1, 5)) + Entry(5, Int(1, 5));

}  // namespace

TEST(DataLoader, DuplicateKeyFailsTheLoadWithTheErrorLine) {
    CapturedLog log;
    const std::vector<uint8_t> bytes(kDuplicateLevels.begin(), kDuplicateLevels.end());
    EXPECT_FALSE(DataLoader::Decode<LEVEL>(bytes));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].type, engine::LogType::Error);
    // Unstamped, the type name, a space and the exception's full text.
    EXPECT_EQ(log.lines[0].text, "can not Deserialize file LEVEL " +
                                     engine::ExceptionText(TableFormatError("LEVEL: Para entry 1: duplicate key 5")));
}

TEST_F(TableLoaderTest, LoadReadsDataSlashTypeName) {
    ITEMS items;
    items.Para.Add(2010101, ITEMS_DATA{2010101, "Coin", "", 1, 7, "items", "coin", ""});
    WriteTable("ITEMS", KorvoDataSerializer::Serialize(items));
    CapturedLog log;
    const auto loaded = DataLoader::Load<ITEMS>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, items);
    EXPECT_TRUE(log.lines.empty());
}

// A missing file and a damaged one both return nothing; the empty log is what tells them apart
// here.
TEST_F(TableLoaderTest, MissingFileGivesNothingSilently) {
    CapturedLog log;
    EXPECT_FALSE(DataLoader::Load<LEVEL>());
    EXPECT_FALSE(DataLoader::Load<GAME_CONSTANT>());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TableLoaderTest, DamagedFilesGiveNothingAndOneErrorLine) {
    const std::string valid = KorvoDataSerializer::Serialize(LEVEL{});
    for (const std::string& bytes : {kDuplicateLevels, std::string("\x0a\x09\x08\x01", 4), std::string("\x0f", 1)}) {
        WriteTable("LEVEL", bytes);
        // A new capture for each case, so the count of one covers this load alone.
        CapturedLog log;
        EXPECT_FALSE(DataLoader::Load<LEVEL>());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].type, engine::LogType::Error);
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // rest of the message differs from case to case.
        EXPECT_EQ(log.lines[0].text.rfind("can not Deserialize file LEVEL TableFormatError: LEVEL", 0), 0u)
            << log.lines[0].text;
    }
}

// A LEVEL table the game could not start from is a damaged table: no rows, no
// row with a scene, or another table's bytes (rows of garbage to the lenient
// decoder). One error line, nothing loaded, so no junk row reaches the save.
TEST_F(TableLoaderTest, LevelTableWithoutAPlayableLevelIsDamaged) {
    ITEMS items;
    items.Para.Add(2010101, ITEMS_DATA{2010101, "Coin", "", 1, 7, "items", "coin", ""});
    LEVEL sceneless;
    // A complete row except for its empty SCENE, so the missing scene is what gets the table
    // refused.
    sceneless.Para.Add(3010101, LEVEL_DATA{3010101, "L", "", 0, 1, 1, "", "", "", ""});
    struct Case {
        const char* label;
        std::string bytes;
        const char* says;
    };
    // In the last case the sixth field decides: ITEMS_DATA holds the string "items" there, where
    // LEVEL_DATA expects the number INDEX.
    const Case cases[] = {
        {"no rows", KorvoDataSerializer::Serialize(LEVEL{}), "LEVEL: no playable level"},
        {"no row with a scene", KorvoDataSerializer::Serialize(sceneless), "LEVEL: no playable level"},
        {"ITEMS bytes", KorvoDataSerializer::Serialize(items), "field 6 (INDEX) is length-delimited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteTable("LEVEL", c.bytes);
        CapturedLog log;
        EXPECT_FALSE(DataLoader::Load<LEVEL>());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text.rfind("can not Deserialize file LEVEL TableFormatError: ", 0), 0u)
            << log.lines[0].text;
        // Searched for anywhere in the line, because the field message comes after the table and
        // entry it belongs to.
        EXPECT_NE(log.lines[0].text.find(c.says), std::string::npos) << log.lines[0].text;
    }
}

// What the build made of assets/tables/*.json sits in the build tree's assets.
TEST(DataLoader, BuiltTablesLoad) {
    const std::string oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(LAUNDRY_ASSETS_DIR);
    const auto items = DataLoader::Load<ITEMS>();
    const auto levels = DataLoader::Load<LEVEL>();
    // Restored before the assertions, since a failing ASSERT returns from the test at once and
    // would leave the root changed for later tests.
    engine::Resources::SetRoot(oldRoot);
    ASSERT_TRUE(items) << "no " << LAUNDRY_ASSETS_DIR << "/Data/ITEMS";
    ASSERT_TRUE(levels) << "no " << LAUNDRY_ASSETS_DIR << "/Data/LEVEL";
    ASSERT_NE(items->Para.Find(2010101), nullptr);
    ASSERT_NE(items->Para.Find(2010102), nullptr);
    ASSERT_NE(levels->Para.Find(3010101), nullptr);
    EXPECT_EQ(levels->Para.Find(3010101)->SCENE, "Level_3010101");
}

TEST(TableCache, LoadsOnceAtFirstUseAndKeepsIt) {
    int loads = 0;
    TableCache<ITEMS> cache([&] {
        ++loads;
        ITEMS t;
        t.Para.Add(1, ITEMS_DATA{1, "a", "", 0, 0, "", "", ""});
        return std::optional<ITEMS>(t);
    });
    // Building the cache must not run the loader; the first Para() call does.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(cache.Para().size(), 1u);
    // Compares addresses, so equal copies would not pass: both calls must return the same stored
    // table.
    EXPECT_EQ(&cache.Para(), &cache.Para());
    EXPECT_EQ(loads, 1);
}

TEST(TableCache, FailedLoadFailsEveryUseWithoutRetrying) {
    int loads = 0;
    TableCache<LEVEL> cache([&] {
        ++loads;
        return std::optional<LEVEL>();
    });
    for (int i = 0; i < 3; ++i) {
        try {
            cache.Para();
            FAIL() << "used a table that is not loaded";
        } catch (const TableNotLoaded& e) {
            // The text names both causes because an empty optional does not say whether the file
            // was missing or damaged.
            EXPECT_EQ(std::string(e.what()), "table LEVEL is not loaded: Data/LEVEL is missing or damaged");
        }
    }
    EXPECT_EQ(loads, 1);
}

// In a fresh process: ITEMS is valid, LEVEL has a duplicate key.
static void CheckDictTables(const fs::path& itemsFile) {
    // Subscribed before the first DICT_LEVEL::Para(), otherwise the error line of that load would
    // be missed.
    CapturedLog log;
    const auto& para = DICT_ITEMS::Para();
    ASSERT_EQ(para.size(), 2u);
    // 2010102 was added first and comes first, although 2010101 is the smaller key: rows keep
    // their insertion order.
    EXPECT_EQ(para.begin()->key, 2010102);  // table order
    EXPECT_EQ(para.Find(2010101)->INIT_COUNT, 5);
    // Changing the file later changes nothing: loaded once.
    std::ofstream(itemsFile, std::ios::binary | std::ios::trunc).flush();
    // The file is empty by now, so two rows can only come from the table in memory.
    EXPECT_EQ(DICT_ITEMS::Para().size(), 2u);

    EXPECT_THROW(DICT_LEVEL::Para(), TableNotLoaded);
    EXPECT_THROW(DICT_LEVEL::Para(), TableNotLoaded);
    int deserializeLines = 0;
    for (const auto& l : log.lines)
        if (l.text.rfind("can not Deserialize file LEVEL ", 0) == 0) ++deserializeLines;
    // Two throws but one line: the second use fails from the remembered result, without decoding
    // the file again.
    EXPECT_EQ(deserializeLines, 1);
}

TEST_F(TableLoaderTest, DictTablesLoadOnceFromTheResources) {
    ITEMS items;
    items.Para.Add(2010102, ITEMS_DATA{2010102, "Diamond", "", 1, 0, "items", "diamond", ""});
    items.Para.Add(2010101, ITEMS_DATA{2010101, "Coin", "", 1, 5, "items", "coin", ""});
    WriteTable("ITEMS", KorvoDataSerializer::Serialize(items));
    WriteTable("LEVEL", kDuplicateLevels);
    // Both files and the root are in place before this runs, because the first Para() call inside
    // reads them.
    IN_FRESH_PROCESS(CheckDictTables(m_dir / "Data" / "ITEMS"));
}
