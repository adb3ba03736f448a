/*
 * Runs the table tool on files in a temporary directory and checks its exit code, the text on its
 * two output streams and the files it leaves behind. Most tests call TableTool::Run inside the
 * test process with string streams in place of standard output and standard error. The last one
 * starts the built program through the shell, to cover main() as well. Encoding turns JSON into a
 * binary table file, and decoding prints JSON to the output stream, so several tests encode first
 * and use the result as input for the next run. Exit code 2 stands for wrong arguments and 1 for
 * input or output that the tool refuses.
 */
#include "data/table_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/korvo_data_serializer.h"
#include "data/table_json.h"

namespace fs = std::filesystem;

namespace {

class TableToolTest : public testing::Test {
protected:
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "table_tool_XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_dir = dir;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Gives the path as the same string the tool receives, so that expected messages can repeat it
    // exactly.
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(m_dir / name, std::ios::binary);
        out << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a check for non-empty content also
    // covers a missing file.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Clears both streams first, so after each call they hold the output of that call alone.
    // Anything needed from an earlier run must be read before the next one.
    int Run(const std::vector<std::string>& args) {
        m_out.str("");
        m_err.str("");
        return TableTool::Run(args, m_out, m_err);
    }

    fs::path m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Points into the source tree: these tests read the JSON tables themselves, not files made from
// them by the build.
const fs::path kTables = fs::path(LAUNDRY_TEST_SOURCE_DIR) / "assets/tables";

}  // namespace

// The shipped sources go through encode and decode unchanged.
TEST_F(TableToolTest, ShippedTablesRoundTrip) {
    for (const char* type : {"ITEMS", "LEVEL"}) {
        const std::string source = (kTables / (std::string(type) + ".json")).string();
        ASSERT_EQ(Run({"encode", type, source, "-o", PathOf(type)}), 0) << m_err.str();
        ASSERT_EQ(Run({"decode", type, PathOf(type)}), 0) << m_err.str();
        // Compares parsed JSON, so differences in spacing and line breaks between the source and
        // the printed form do not count.
        EXPECT_EQ(TableJson::Parse(m_out.str()), TableJson::Parse(ReadFile(source))) << type;
    }
}

TEST_F(TableToolTest, ShippedTablesHoldTheRowsTheGameNeeds) {
    ASSERT_EQ(Run({"encode", "ITEMS", (kTables / "ITEMS.json").string(), "-o", PathOf("ITEMS")}), 0) << m_err.str();
    // The view refers to a temporary string, which lives until the end of this statement and so
    // outlasts the decoding.
    const auto items = KorvoDataSerializer::Deserialize<ITEMS>(std::string_view(ReadFile(PathOf("ITEMS"))));
    for (auto [id, icon] : {std::pair{2010101, "coin"}, std::pair{2010102, "diamond"}}) {
        const ITEMS_DATA* row = items.Para.Find(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->ATLAS, "items");
        EXPECT_EQ(row->ICON, icon);
    }
    ASSERT_EQ(Run({"encode", "LEVEL", (kTables / "LEVEL.json").string(), "-o", PathOf("LEVEL")}), 0) << m_err.str();
    const auto levels = KorvoDataSerializer::Deserialize<LEVEL>(std::string_view(ReadFile(PathOf("LEVEL"))));
    // The chain from the first level, in table order, ends in 0.
    std::vector<std::string> scenes;
    // Follows NEXT_ID from row to row: 3010101, then 3010102, then 0, which ends the loop with two
    // scenes. The limit of ten stops a chain that loops back on itself; the comparison below then
    // fails instead of the test hanging.
    for (int32_t id = 3010101; id != 0 && scenes.size() < 10;) {
        const LEVEL_DATA* row = levels.Para.Find(id);
        ASSERT_NE(row, nullptr) << id;
        scenes.push_back(row->SCENE);
        id = row->NEXT_ID;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Level_3010101", "Level_3010102"}));
    EXPECT_EQ(levels.Para.begin()->key, 3010101);
}

TEST_F(TableToolTest, UsageErrorsExitTwo) {
    // A valid input file, so the failures below come from the arguments and not from what the file
    // holds.
    Write("in.json", R"({"Para": {}})");
    // Covers no arguments, an unknown command or type, -o missing, without a value or given twice,
    // and surplus arguments. The last case shows that decode takes no -o, since it writes to
    // standard output.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob", "ITEMS", PathOf("in.json")},
        {"encode", "ITEMS", PathOf("in.json")},
        {"encode", "ITEMS", PathOf("in.json"), "-o"},
        {"encode", "ITEMS", "-o", PathOf("a"), "-o", PathOf("b"), PathOf("in.json")},
        {"encode", "NOPE", PathOf("in.json"), "-o", PathOf("out")},
        {"decode", "ITEMS"},
        {"decode", "ITEMS", PathOf("in.json"), "extra"},
        {"decode", "ITEMS", PathOf("in.json"), "-o", PathOf("out")},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(Run(args), TableTool::kExitUsage) << shown;
        EXPECT_NE(m_err.str().find("usage: laundry-tables encode TYPE IN.json -o OUT"), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(m_dir / "out")) << shown;
    }
}

TEST_F(TableToolTest, BadInputExitsOneWithOneLineNamingTheField) {
    Write("bad.json", R"({"Para": {"2010101": {"ID": 2010101, "INIT_COUNT": "ten"}}})");
    // An output from an earlier run, so that a failed encode which touched it would show.
    Write("out", "old");
    EXPECT_EQ(Run({"encode", "ITEMS", PathOf("bad.json"), "-o", PathOf("out")}), TableTool::kExitBadInput);
    // The whole text is compared. The field's path is made of the table member, the row key and
    // the field name: Para.2010101.INIT_COUNT.
    EXPECT_EQ(m_err.str(),
              "laundry-tables: " + PathOf("bad.json") + ": Para.2010101.INIT_COUNT: expected an int32, got \"ten\"\n");
    // A failed run leaves the old output alone and no temporary behind.
    EXPECT_EQ(ReadFile(m_dir / "out"), "old");
    EXPECT_FALSE(fs::exists(m_dir / "out.tmp"));

    // An input file that does not exist counts as bad input (1), not as a usage error (2), because
    // the arguments themselves are well formed.
    EXPECT_EQ(Run({"decode", "LEVEL", PathOf("missing")}), TableTool::kExitBadInput);
    EXPECT_EQ(m_err.str(), "laundry-tables: " + PathOf("missing") + ": cannot open file\n");

    Write("damaged", std::string("\x0a\x05\x08\x01\x12\x09", 6));
    EXPECT_EQ(Run({"decode", "LEVEL", PathOf("damaged")}), TableTool::kExitBadInput);
    EXPECT_EQ(m_err.str().rfind("laundry-tables: " + PathOf("damaged") + ": LEVEL: Para entry 0 (LEVEL_DATA): ", 0), 0u)
        << m_err.str();
    // Nothing may be printed before the decoding has succeeded, or a caller would receive part of
    // a table.
    EXPECT_EQ(m_out.str(), "");
}

// -o onto a device, FIFO, directory or symbolic link used to replace it with a
// regular file (run as root, -o /dev/full destroyed the device node).
TEST_F(TableToolTest, OnlyARegularFileIsReplaced) {
    const std::string source = (kTables / "ITEMS.json").string();
    Write("target", "old");
    // The link leads to a regular file, so a check that follows links would accept it. The tool
    // has to look at the link itself.
    fs::create_symlink(m_dir / "target", m_dir / "link");
    // Nobody reads from this FIFO, so a tool that simply opened it for writing would block here
    // instead of failing.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::create_directory(m_dir / "dir");
    for (const char* name : {"link", "fifo", "dir"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run({"encode", "ITEMS", source, "-o", PathOf(name)}), TableTool::kExitBadInput);
        EXPECT_EQ(m_err.str(),
                  "laundry-tables: " + PathOf(name) + ": not a regular file; refusing to replace it\n");
        EXPECT_FALSE(fs::exists(PathOf(name) + ".tmp"));
    }
    EXPECT_TRUE(fs::is_symlink(m_dir / "link"));
    EXPECT_EQ(ReadFile(m_dir / "target"), "old") << "nothing written through the link";
    EXPECT_TRUE(fs::is_fifo(m_dir / "fifo"));
    // Has to come after the check for "old", because this run overwrites the target. The table it
    // writes is the input of the decode below.
    EXPECT_EQ(Run({"encode", "ITEMS", source, "-o", PathOf("target")}), 0) << "a regular file is replaced";

    // Decoding into an output that fails (a full disk) is a failed run, not a silent one.
    std::ostringstream failing;
    // With badbit set beforehand, writes to the stream fail, as they would on a full disk.
    failing.setstate(std::ios::badbit);
    // Cleared by hand, because the next call goes to TableTool::Run directly to pass its own
    // output stream and so skips the helper that does it.
    m_err.str("");
    EXPECT_EQ(TableTool::Run({"decode", "ITEMS", PathOf("target")}, failing, m_err),
              TableTool::kExitBadInput);
    EXPECT_EQ(m_err.str(), "laundry-tables: cannot write standard output\n");
}

// Inputs that used to block, grow without end, print garbage or leave folders
// behind: each is one error line naming the file and exit 1, with nothing on
// standard output and nothing created.
TEST_F(TableToolTest, HostileInputsAndOutputsAreRefusedWithOneLine) {
    const std::string items = (kTables / "ITEMS.json").string();
    const std::string level = (kTables / "LEVEL.json").string();
    // These two runs supply the valid tables that the cases below decode as the wrong type.
    ASSERT_EQ(Run({"encode", "ITEMS", items, "-o", PathOf("ITEMS")}), 0) << m_err.str();
    ASSERT_EQ(Run({"encode", "LEVEL", level, "-o", PathOf("LEVEL")}), 0) << m_err.str();
    // It has no writer, so a plain open for reading would wait forever; the tool has to check the
    // kind of file first.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::create_directory(m_dir / "dir");
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string says;
    };
    // The two mixed-up tables are recognised at field 6, which is the string ATLAS in ITEMS_DATA
    // and the integer INDEX in LEVEL_DATA. Each direction has its own message.
    const std::vector<Case> cases = {
        {"decode from a FIFO", {"decode", "LEVEL", PathOf("fifo")}, PathOf("fifo") + "' is not a regular file"},
        {"encode from a FIFO", {"encode", "LEVEL", PathOf("fifo"), "-o", PathOf("out")},
         PathOf("fifo") + "' is not a regular file"},
        {"decode an endless device", {"decode", "LEVEL", "/dev/zero"}, "'/dev/zero' is not a regular file"},
        {"decode a directory", {"decode", "LEVEL", PathOf("dir")}, PathOf("dir") + "' is not a regular file"},
        {"ITEMS bytes decoded as LEVEL", {"decode", "LEVEL", PathOf("ITEMS")},
         "LEVEL: Para entry 0 (LEVEL_DATA): field 6 (INDEX) is length-delimited, not its own type; "
         "is this a LEVEL table?"},
        {"LEVEL bytes decoded as ITEMS", {"decode", "ITEMS", PathOf("LEVEL")},
         "ITEMS: Para entry 0 (ITEMS_DATA): field 6 (ATLAS) is a varint, not its own type"},
        {"output in folders that are not there", {"encode", "ITEMS", items, "-o", "/nonexistent/d/x"},
         "/nonexistent/d/x: no folder '/nonexistent/d' to write it in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Run(c.args), TableTool::kExitBadInput);
        const std::string err = m_err.str();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Exactly one line break means one complete line, with no second message after it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(m_out.str(), "");
    }
    // The tool must not create the folders of an output path; a mistyped path would otherwise
    // leave new directories behind.
    EXPECT_FALSE(fs::exists("/nonexistent"));
    EXPECT_FALSE(fs::exists(m_dir / "out"));
    // The tables of each type still decode as their own.
    EXPECT_EQ(Run({"decode", "ITEMS", PathOf("ITEMS")}), 0) << m_err.str();
    EXPECT_EQ(Run({"decode", "LEVEL", PathOf("LEVEL")}), 0) << m_err.str();
}

// The program itself: main() hands over the arguments and the exit code.
TEST_F(TableToolTest, ProgramExitCodes) {
    const fs::path tool = fs::path(LAUNDRY_BINARY_DIR) / "laundry-tables";
    // Checked first, because the shell reports a program it cannot find with an exit code of its
    // own, which would look like a wrong result of the tool.
    ASSERT_TRUE(fs::exists(tool)) << tool;
    auto exitOf = [&](const std::string& args) {
        // Single quotes keep paths with spaces in one piece. Each call overwrites the stdout and
        // stderr files, so they must be read before the next call.
        const std::string command = "'" + tool.string() + "' " + args + " > '" + PathOf("stdout") + "' 2> '" +
                                    PathOf("stderr") + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2. The -1 matches none of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(exitOf("decode"), 2);
    // NAM is not a field of ITEMS_DATA. Such a key must fail the run, since skipping it would
    // silently lose the value.
    Write("bad.json", R"({"Para": {"1": {"ID": 1, "NAM": "x"}}})");
    EXPECT_EQ(exitOf("encode ITEMS '" + PathOf("bad.json") + "' -o '" + PathOf("t") + "'"), 1);
    EXPECT_NE(ReadFile(m_dir / "stderr").find("Para.1.NAM: ITEMS_DATA has no such field"), std::string::npos);
    // A negative key has to survive the way from JSON text to the binary file and back.
    Write("good.json", R"({"Para": {"-4": {"ID": -4, "NAME": "x"}}})");
    EXPECT_EQ(exitOf("encode ITEMS_TYPE '" + PathOf("good.json") + "' -o '" + PathOf("t") + "'"), 0);
    EXPECT_EQ(exitOf("decode ITEMS_TYPE '" + PathOf("t") + "'"), 0);
    // Reads what the decode run just above printed, so the row has passed through two separate
    // runs of the program.
    const auto decoded = TableJson::FromJson<ITEMS_TYPE>(TableJson::Parse(ReadFile(m_dir / "stdout")));
    ASSERT_NE(decoded.Para.Find(-4), nullptr);
    EXPECT_EQ(decoded.Para.Find(-4)->NAME, "x");
}
