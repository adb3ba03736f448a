// Input script files: the format, and the error line of every kind of bad line.
#include <fstream>

#include "support/world_fixture.h"
#include "platform/host/headless_host.h"
#include "platform/input/input.h"

using namespace engine;

// Also covers a line ending in \r\n, a last line without a line break, and two events at the same
// time, which is allowed.
TEST(InputScriptTest, ParsesEventsScreenCommentsAndBlankLines) {
    InputScript s = InputScript::Parse(
        "# a tap and a drag\n"
        "{\"screen\": [540, 960]}\n"
        "\n"
        "{\"t\": 0.5, \"type\": \"down\", \"x\": 10, \"y\": 20}\r\n"
        "// a comment\n"
        "{\"t\": 0.5, \"type\": \"move\", \"x\": 11.5, \"y\": 20}\n"
        "{\"t\": 1, \"type\": \"up\", \"x\": 11.5, \"y\": 20}",
        "tap.jsonl");
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(s.virtualScreen(), (Vector2{540, 960}));
    ASSERT_EQ(s.events().size(), 3u);
    EXPECT_EQ(s.events()[0].line, 4);
    EXPECT_EQ(s.events()[0].action, PointerAction::Down);
    EXPECT_DOUBLE_EQ(s.events()[1].t, 0.5);
    EXPECT_EQ(s.events()[1].position, (Vector2{11.5f, 20}));
    EXPECT_EQ(s.events()[2].action, PointerAction::Up);
}

TEST(InputScriptTest, EachBadLineIsNamedAndSkipped) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"{\"t\": 1, \"type\": \"down\", \"x\": 1", "invalid JSON"},
        {"[1, 2, 3]", "expected an object"},
        {"{\"type\": \"down\", \"x\": 1, \"y\": 2}", "\"t\" must be a number"},
        {"{\"t\": \"soon\", \"type\": \"down\", \"x\": 1, \"y\": 2}", "\"t\" must be a number"},
        {"{\"t\": -1, \"type\": \"down\", \"x\": 1, \"y\": 2}", "must not be negative"},
        {"{\"t\": 0.1, \"type\": \"down\", \"x\": 1, \"y\": 2}", "time goes backwards"},
        {"{\"t\": 1, \"type\": \"press\", \"x\": 1, \"y\": 2}", "\"type\" must be one of"},
        {"{\"t\": 1, \"type\": \"down\", \"x\": 1}", "\"x\" and \"y\" must be numbers"},
        {"{\"t\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2, \"z\": 3}", "unknown key \"z\""},
        {"{\"t\": 1, \"type\": \"up\", \"x\": 1, \"y\": 2}", "with no press in progress"},
        {"{\"screen\": [0, 100]}", "\"screen\" must stand alone"},
        // Finite as a double, endless (or past any screen) as the float the game keeps.
        {"{\"t\": 1, \"type\": \"down\", \"x\": 1e308, \"y\": 2}", "must lie within 1000000 pixels"},
        {"{\"t\": 1, \"type\": \"down\", \"x\": 3.5e38, \"y\": 2}", "must lie within 1000000 pixels"},
        {"{\"t\": 1, \"type\": \"down\", \"x\": 1, \"y\": -2e6}", "must lie within 1000000 pixels"},
    };
    // Some rows are wrong only because of the good line before them: 0.1 runs backwards only after
    // 0.5, and the "up" fails because that line is a move and nothing is pressed.
    for (const Case& c : cases) {
        test_support::LogCapture log;
        // A good first line at t = 0.5, the bad line third, a good move last.
        std::string text = std::string("{\"t\": 0.5, \"type\": \"move\", \"x\": 0, \"y\": 0}\n\n") + c.line +
                           "\n{\"t\": 2, \"type\": \"move\", \"x\": 5, \"y\": 5}\n";
        InputScript s = InputScript::Parse(text, "bad.jsonl");
        // Exactly one error for each bad line, so a line is given up at its first fault. The
        // ASSERT also guards the access to errors()[0] below.
        ASSERT_EQ(s.errors().size(), 1u) << c.line;
        const std::string& e = s.errors()[0];
        // rfind with position 0 matches only at the start, so this checks the prefix with the
        // file's name and line.
        EXPECT_EQ(e.rfind("input script 'bad.jsonl' line 3: ", 0), 0u) << e;
        EXPECT_NE(e.find(c.reason), std::string::npos) << e;
        EXPECT_TRUE(log.Contains("line 3")) << "the error is logged";
        EXPECT_EQ(s.events().size(), 2u) << "the good lines remain: " << c.line;
    }
}

// Both lines have time 0, so the second is refused for the press and not for its time. The first
// press is never lifted, and that is no error: the count stays at one.
TEST(InputScriptTest, SecondDownWhileHeldIsAnError) {
    InputScript s = InputScript::Parse(
        "{\"t\": 0, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"t\": 0, \"type\": \"down\", \"x\": 1, \"y\": 2}\n");
    ASSERT_EQ(s.errors().size(), 1u);
    EXPECT_NE(s.errors()[0].find("line 2: \"down\" while the pointer is already down"), std::string::npos);
}

TEST(InputScriptTest, MissingFileIsOneErrorNamingIt) {
    test_support::LogCapture log;
    // A file that can't be read yields an empty script that isn't ok, not an exception.
    InputScript s = InputScript::LoadFile("/nonexistent/drag.jsonl");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.events().empty());
    EXPECT_TRUE(log.Contains("input script '/nonexistent/drag.jsonl': cannot be read"));
}

TEST(InputScriptTest, HostReportsABadScriptFileAndPlaysItsGoodLines) {
    std::string path = testing::TempDir() + "input_script_bad_line.jsonl";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the host reads it.
    std::ofstream(path) << "{\"t\": 0, \"type\": \"down\", \"x\": 540, \"y\": 300}\n"
                           "{\"t\": 0.05, \"type\": \"drag\", \"x\": 540, \"y\": 300}\n"
                           "{\"t\": 0.1, \"type\": \"up\", \"x\": 540, \"y\": 300}\n";
    test_support::LogCapture log;
    HeadlessHost host;
    // False means that the file had errors, not that nothing plays: the press and the release
    // around the bad line are still queued.
    EXPECT_FALSE(host.PlayScriptFile(path));
    EXPECT_TRUE(log.Contains("input script '" + path + "' line 2: \"type\" must be one of"));
    // The press at time 0 arrives with the first step.
    host.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Plays the rest of the script; the release at 0.1 s lies well inside the 1.0 given here.
    EXPECT_TRUE(host.RunScript(1.0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    std::remove(path.c_str());
}
