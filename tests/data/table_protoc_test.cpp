// The serializer against the reference encoder: protoc --encode / --decode
// with the schema in src/data/tables.proto.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/korvo_data_serializer.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary directory, and protoc runs inside it on fixed file names. The
// protoc program must be on the PATH, since Run starts it by its bare name.
class ProtocTest : public testing::Test {
protected:
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "table_protoc_XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string's own buffer, so m_dir can only
        // be taken from dir after this call has succeeded.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_dir = dir;
        // The copy lets every command use "-I." with a bare file name, and lets a test add a
        // changed schema without touching the source tree. A missing source file throws here.
        fs::copy_file(fs::path(LAUNDRY_TEST_SOURCE_DIR) / "src/data/tables.proto", m_dir / "tables.proto");
    }
    void TearDown() override {
        // The error_code overload does not throw, so a failed clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes exact. The stream is closed by its destructor on return, so
        // the data is on disk before protoc is started.
        std::ofstream out(m_dir / name, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& name) {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // protoc --encode=TYPE < text; the bytes it writes.
    std::string Encode(const std::string& type, const std::string& text, const std::string& proto = "tables.proto") {
        // Each call overwrites in.txt and out.bin. The bytes come back as a string of their own,
        // so an earlier result stays valid after another call.
        Write("in.txt", text);
        Run("protoc -I. --encode=" + type + " " + proto + " < in.txt > out.bin");
        return Read("out.bin");
    }
    // protoc --decode=TYPE < bytes; the text it prints.
    std::string DecodeText(const std::string& type, const std::string& bytes) {
        Write("in.bin", bytes);
        Run("protoc -I. --decode=" + type + " tables.proto < in.bin > out.txt");
        return Read("out.txt");
    }
    void Run(const std::string& command) {
        // The cd happens in the child shell, so the test process keeps its working directory. The
        // command is pasted in unquoted and must consist of plain shell words.
        const std::string full = "cd '" + m_dir.string() + "' && " + command + " 2> err.txt";
        const int rc = std::system(full.c_str());
        // This is not a fatal check: after a failed command the caller goes on with whatever the
        // output file holds, and the message shows what protoc printed.
        EXPECT_EQ(rc, 0) << full << "\n" << Read("err.txt");
    }

    fs::path m_dir;
};

// The second row leaves out five string fields, which must decode as empty. Its CHAPTER_ID of -3
// covers a negative varint.
const char* kLevelText = R"(
Para { key: 3010101 value { ID: 3010101 NAME: "洗衣店" NEXT_ID: 3010102 CHAPTER_ID: 1 INDEX: 1 SCENE: "Level_3010101" ATLAS: "a" ICON: "i" COMMENT: "c" DESCRIPTION: "d" } }
Para { key: 3010102 value { ID: 3010102 NEXT_ID: 0 CHAPTER_ID: -3 INDEX: 2 SCENE: "Level_3010102" } }
)";

// Edge values for each kind of field: a negative key, the smallest int32, an empty string inside
// an array, and 300, which no longer fits one varint byte and is written as AC 02.
const char* kConstantText = R"(
Para { key: -5 value { ID: -5 DESCRIPTION: "d" INT_VALUE: -2147483648 FLOAT_VALUE: -0.1 STRING_VALUE: "s"
       INT_ARRAY: [1, -2, 300] FLOAT_ARRAY: [0.5, 1e-30] STRING_ARRAY: ["", "x"] } }
)";

}  // namespace

TEST_F(ProtocTest, DecodesWhatProtocWrites) {
    // The view points into a temporary string that lives until the end of this statement, which
    // covers the whole Deserialize call.
    const auto level = KorvoDataSerializer::Deserialize<LEVEL>(std::string_view(Encode("LEVEL", kLevelText)));
    ASSERT_EQ(level.Para.size(), 2u);
    const LEVEL_DATA* first = level.Para.Find(3010101);
    ASSERT_NE(first, nullptr);
    // The braces fill the struct in member order, which is not the order of the text: DESCRIPTION
    // comes third, right after NAME. Reordering the members breaks these literals.
    EXPECT_EQ(*first, (LEVEL_DATA{3010101, "洗衣店", "d", 3010102, 1, 1, "Level_3010101", "a", "i", "c"}));
    const LEVEL_DATA* second = level.Para.Find(3010102);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, (LEVEL_DATA{3010102, "", "", 0, -3, 2, "Level_3010102", "", "", ""}));

    const auto constants =
        KorvoDataSerializer::Deserialize<GAME_CONSTANT>(std::string_view(Encode("GAME_CONSTANT", kConstantText)));
    const GAME_CONSTANT_DATA* c = constants.Para.Find(-5);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->INT_VALUE, std::numeric_limits<int32_t>::min());
    // Exact comparison works because the value travels as a 32-bit float. Against the double -0.1
    // it would fail.
    EXPECT_EQ(c->FLOAT_VALUE, -0.1f);
    EXPECT_EQ(c->INT_ARRAY, (std::vector<int32_t>{1, -2, 300}));
    EXPECT_EQ(c->FLOAT_ARRAY, (std::vector<float>{0.5f, 1e-30f}));
    // The empty first element must survive as an element, so the size stays two.
    EXPECT_EQ(c->STRING_ARRAY, (std::vector<std::string>{"", "x"}));

    const auto items = KorvoDataSerializer::Deserialize<ITEMS>(std::string_view(
        Encode("ITEMS", R"(Para { key: 2010101 value { ID: 2010101 NAME: "Coin" TYPE: 1 INIT_COUNT: 100 ATLAS: "items" ICON: "coin" } })")));
    ASSERT_NE(items.Para.Find(2010101), nullptr);
    EXPECT_EQ(*items.Para.Find(2010101), (ITEMS_DATA{2010101, "Coin", "", 1, 100, "items", "coin", ""}));
    const auto types = KorvoDataSerializer::Deserialize<ITEMS_TYPE>(
        std::string_view(Encode("ITEMS_TYPE", R"(Para { key: 1 value { ID: 1 NAME: "n" ICON: "i" } })")));
    ASSERT_NE(types.Para.Find(1), nullptr);
    EXPECT_EQ(*types.Para.Find(1), (ITEMS_TYPE_DATA{1, "n", "", "", "i", ""}));
}

// Packed repeated numbers, as a schema with [packed = true] makes protoc write them.
TEST_F(ProtocTest, DecodesPackedArraysFromProtoc) {
    std::string proto = Read("tables.proto");
    for (const char* field : {"INT_ARRAY = 6", "FLOAT_ARRAY = 7"}) {
        // The search runs on the already changed text in each round, so the first insertion cannot
        // leave a stale position. "INT_ARRAY = 6" becomes "INT_ARRAY = 6 [packed = true]". If a
        // field is renumbered in the schema, the check below stops the test.
        const auto at = proto.find(field);
        ASSERT_NE(at, std::string::npos);
        proto.insert(at + std::string(field).size(), " [packed = true]");
    }
    Write("packed.proto", proto);
    const std::string bytes = Encode("GAME_CONSTANT", kConstantText, "packed.proto");
    // Without this check the test could pass on unpacked bytes and prove nothing about packing.
    EXPECT_NE(bytes, Encode("GAME_CONSTANT", kConstantText)) << "protoc did not pack";
    const auto constants = KorvoDataSerializer::Deserialize<GAME_CONSTANT>(std::string_view(bytes));
    ASSERT_NE(constants.Para.Find(-5), nullptr);
    EXPECT_EQ(constants.Para.Find(-5)->INT_ARRAY, (std::vector<int32_t>{1, -2, 300}));
    EXPECT_EQ(constants.Para.Find(-5)->FLOAT_ARRAY, (std::vector<float>{0.5f, 1e-30f}));
}

TEST_F(ProtocTest, ProtocReadsWhatWeWrite) {
    struct Case {
        const char* type;
        const char* text;
    };
    const Case cases[] = {{"LEVEL", kLevelText}, {"GAME_CONSTANT", kConstantText}};
    for (const auto& c : cases) {
        const std::string reference = Encode(c.type, c.text);
        std::string ours;
        // The table type is a template argument, so the name has to be mapped to it by hand. A new
        // case without its own branch would be read as GAME_CONSTANT.
        if (std::string(c.type) == "LEVEL")
            ours = KorvoDataSerializer::Serialize(KorvoDataSerializer::Deserialize<LEVEL>(std::string_view(reference)));
        else
            ours = KorvoDataSerializer::Serialize(
                KorvoDataSerializer::Deserialize<GAME_CONSTANT>(std::string_view(reference)));
        const std::string text = DecodeText(c.type, ours);
        // Two failed decodes would both give empty text and compare equal, so the text must first
        // be seen to hold an entry.
        EXPECT_NE(text.find("Para {"), std::string::npos) << text;
        EXPECT_EQ(text, DecodeText(c.type, reference)) << c.type;
    }
}

// With one entry the map order cannot differ, so the bytes must be identical:
// same field order, same varint forms (negative numbers in ten bytes), unpacked arrays.
TEST_F(ProtocTest, OneEntryTableIsByteIdenticalToProtoc) {
    GAME_CONSTANT table;
    // The row is built by hand and not decoded from protoc's bytes, so a mistake shared by
    // Deserialize and Serialize cannot cancel itself out.
    table.Para.Add(-5, GAME_CONSTANT_DATA{-5, "d", std::numeric_limits<int32_t>::min(), -0.1f, "s", {1, -2, 300},
                                          {0.5f, 1e-30f}, {"", "x"}});
    EXPECT_EQ(KorvoDataSerializer::Serialize(table), Encode("GAME_CONSTANT", kConstantText));

    LEVEL level;
    level.Para.Add(3010102, LEVEL_DATA{3010102, "", "", 0, -3, 2, "Level_3010102", "", "", ""});
    // The text leaves out the fields that are "" in the row, so the bytes match only if the
    // serializer writes nothing for an empty string field.
    EXPECT_EQ(KorvoDataSerializer::Serialize(level),
              Encode("LEVEL", R"(Para { key: 3010102 value { ID: 3010102 NEXT_ID: 0 CHAPTER_ID: -3 INDEX: 2 SCENE: "Level_3010102" } })"));
}
