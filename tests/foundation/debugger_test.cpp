/*
 * Checks the path of a log message from Debugger or the engine to the log file, the in-memory
 * history, the callback and the console feed. Debugger's own calls add a time stamp and may be
 * switched off, while messages logged straight through the engine arrive unstamped. Errors also
 * carry a stack, which is either the platform's or one set beforehand for the next message.
 * Debugger, CmdLogger and ConsoleMgr keep static state, so tests clear what they set, and the
 * console tests depend on whether a console already exists.
 */
#include "foundation/debugger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "foundation/cmd_logger.h"
#include "foundation/console_mgr.h"
#include "log_test_dir.h"

namespace {

using KX::Debugger;

const std::regex kStamped(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\]: (.*)$)");

// A line without a stamp comes back wrapped in a marker, so a comparison with the expected text
// fails and shows the line.
std::string Unstamp(const std::string& line) {
    std::smatch m;
    return std::regex_match(line, m, kStamped) ? m[1].str() : "<unstamped: " + line + ">";
}

// The last line fed to the console, wherever it sits now.
std::string LastConsoleFeed() {
    // Once a console exists and has lines, the newest is there; until then lines wait in
    // CmdLogger's list.
    if (ConsoleMgr::HasInstance() && !ConsoleMgr::Instance().Lines().empty())
        return ConsoleMgr::Instance().Lines().back().text;
    return CmdLogger::logList.empty() ? std::string() : CmdLogger::logList.back().msg;
}

using DebuggerTest = DebugLogTest;

TEST_F(DebuggerTest, DefaultSwitchesSilenceLogAndWarningEverywhere) {
    EXPECT_FALSE(Debugger::LogSwitch());
    EXPECT_TRUE(Debugger::IsDebug());
    auto historyBefore = Debugger::History();
    int told = 0;
    // The callback is static and this lambda refers to a local variable, so it has to be reset
    // before the test returns.
    Debugger::OnLogCallBack() = [&](const std::string&, const std::string&, engine::LogType) { ++told; };
    Debugger::Log("x");
    Debugger::Log("x {0}", 1);
    Debugger::LogWarning("x");
    Debugger::LogWarning("x {0}", 1);
    // LogWithTime obeys the same switch for these three levels; only errors and exceptions get
    // past it.
    Debugger::LogWithTime("x", engine::LogType::Warning);
    Debugger::LogWithTime("x", engine::LogType::Assert);
    Debugger::LogWithTime("x", engine::LogType::Log);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Debugger::History(), historyBefore);
    Debugger::OnLogCallBack() = nullptr;
}

TEST_F(DebuggerTest, DebugAndErrorReachTheFileStamped) {
    Debugger::LogDebug("x");
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u) << "a Log-level message is one line";
    EXPECT_EQ(Unstamp(lines[0]), "x");

    // A preset stack makes the line count exact: x, y and STACK give 3. A platform trace has no
    // fixed length.
    Debugger::SetThreadStack("STACK");
    Debugger::LogError("y");
    lines = LogLines();
    ASSERT_EQ(lines.size(), 3u) << "an error is its line and then its stack";
    EXPECT_EQ(Unstamp(lines[1]), "y");
    EXPECT_EQ(lines[2], "STACK");

    Debugger::LogError("z");
    auto messages = MessageLines();
    // MessageLines leaves out the platform's trace but keeps the preset stack, so the four are x,
    // y, STACK and z. LogLines counts the trace as well and is therefore longer.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(Unstamp(messages[3]), "z");
    EXPECT_GT(LogLines().size(), 4u) << "the platform's stack trace follows the error";
}

TEST_F(DebuggerTest, FormatOverloadsUseCompositeFormats) {
    Debugger::LogDebug("[Korvo] 删除文件:{0}", std::string("/tmp/a b"));
    Debugger::LogDebug("{1}-{0}-{1}", 7, true);
    Debugger::LogError("File is Error: {0} {1}", "p", 2.5);
    // Index 2 has no argument here. The caller gets no exception, and the raw format is logged in
    // its place.
    Debugger::LogDebug("bad {2}", 1);  // a malformed format logs its text
    auto lines = MessageLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Unstamp(lines[0]), "[Korvo] 删除文件:/tmp/a b");
    EXPECT_EQ(Unstamp(lines[1]), "True-7-True");
    EXPECT_EQ(Unstamp(lines[2]), "File is Error: p 2.5");
    EXPECT_EQ(Unstamp(lines[3]), "bad {2}");
}

TEST_F(DebuggerTest, StampIsLocalTimeWithMilliseconds) {
    std::string s = Debugger::Stamp("m");
    EXPECT_TRUE(std::regex_match(s, kStamped)) << s;
    // The stamp starts with a bracket, so hours, minutes and seconds sit at offsets 1, 4 and 7.
    // Seconds may reach 60 to allow for a leap second.
    int h = std::stoi(s.substr(1, 2)), m = std::stoi(s.substr(4, 2)), sec = std::stoi(s.substr(7, 2));
    EXPECT_LT(h, 24);
    EXPECT_LT(m, 60);
    EXPECT_LT(sec, 61);
}

TEST_F(DebuggerTest, UnstampedEngineMessageReachesFileConsoleAndHistory) {
    // This call goes round Debugger's own functions, so neither the stamp nor the log switch
    // applies, and an information line gets through although LogSwitch is off.
    engine::LogInfo("plain engine line");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"plain engine line"});
    EXPECT_EQ(LastConsoleFeed(), "plain engine line");
    EXPECT_EQ(Debugger::History().back(), "plain engine line");

    engine::LogWarning("<color=green>-Debug- 开始洗衣服</color>");
    auto lines = MessageLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<color=green>-Debug- 开始洗衣服</color>");
    EXPECT_EQ(Debugger::History().back(), "<color=green>-Debug- 开始洗衣服</color>");
}

struct OpenCase {
    engine::LogType level;
    const char* text;
    bool opens;
};

TEST_F(DebuggerTest, ErrorsOpenTheConsoleUnlessTheyMentionJava) {
    // Only errors and exceptions open the console, and not when the text contains "java" in lower
    // case. The match is case-sensitive and needs no word boundary, so "javax" keeps it shut and
    // "Java" does not.
    const OpenCase cases[] = {
        {engine::LogType::Error, "boom", true},
        {engine::LogType::Exception, "std::runtime_error: boom", true},
        {engine::LogType::Error, "at java.lang.Thread.run", false},
        {engine::LogType::Exception, "javax failure", false},
        {engine::LogType::Error, "Java is capitalised here", true},
        {engine::LogType::Warning, "warn", false},
        {engine::LogType::Assert, "assert", false},
        {engine::LogType::Log, "info", false},
    };
    for (const auto& c : cases) {
        // The flag stays set once an error has opened the console, so it is cleared before each
        // case.
        ConsoleMgr::IsOpen = false;
        engine::Log(c.level, c.text);
        EXPECT_EQ(ConsoleMgr::IsOpen, c.opens) << c.text;
    }
    ConsoleMgr::IsOpen = false;
    Debugger::LogError("stamped error");
    EXPECT_TRUE(ConsoleMgr::IsOpen);
    ConsoleMgr::IsOpen = false;
}

TEST_F(DebuggerTest, HistoryKeepsTheLastSixteenOldestFirst) {
    for (int i = 0; i < 20; ++i) engine::LogInfo("m" + std::to_string(i));
    auto history = Debugger::History();
    ASSERT_EQ(history.size(), 16u);
    // Of 20 messages the last 16 remain, so m0 to m3 are dropped and index 0 holds m4.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(history[i], "m" + std::to_string(i + 4));

    std::string builder = "head\n";
    // GetHistory appends to the string it is given, and every entry ends in a newline, so the
    // existing head stays in front.
    Debugger::GetHistory(builder);
    std::string expected = "head\n";
    for (int i = 4; i < 20; ++i) expected += "m" + std::to_string(i) + "\n";
    EXPECT_EQ(builder, expected);
}

TEST_F(DebuggerTest, SecondStartDoesNotDoubleLines) {
    // Repeated starts must not register a second listener, or the two messages below would give
    // four lines.
    Debugger::Start();
    Debugger::Start();
    EXPECT_TRUE(Debugger::IsStart());
    Debugger::LogDebug("once");
    engine::LogError("error once");
    auto lines = MessageLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Unstamp(lines[0]), "once");
    EXPECT_EQ(lines[1], "error once");
}

TEST_F(DebuggerTest, ThreadStackReplacesTheStackOfTheNextMessageOnly) {
    std::vector<std::string> stacks;
    Debugger::OnLogCallBack() = [&](const std::string&, const std::string& stack, engine::LogType) {
        stacks.push_back(stack);
    };
    // The first error uses up this stack and clears it, so the second error falls back to the
    // platform's trace. File and callback receive the same replacement.
    Debugger::SetThreadStack("worker frame 1");
    engine::LogError("first");
    engine::LogError("second");
    Debugger::OnLogCallBack() = nullptr;
    auto lines = MessageLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "worker frame 1");
    EXPECT_EQ(lines[2], "second");
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(stacks[0], "worker frame 1");
    EXPECT_NE(stacks[1], "worker frame 1");
    EXPECT_TRUE(Debugger::ThreadStack().empty());
}

TEST_F(DebuggerTest, InformationMessagesIgnoreTheThreadStack) {
    std::string told = "unset";
    Debugger::OnLogCallBack() = [&](const std::string&, const std::string& stack, engine::LogType) { told = stack; };
    // An information message passes an empty stack to the callback and writes a single line, yet
    // it still clears the stored stack. A stack meant for an error is lost if an information line
    // comes first.
    Debugger::SetThreadStack("ignored");
    engine::LogInfo("info");
    Debugger::OnLogCallBack() = nullptr;
    EXPECT_EQ(told, "");
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(Debugger::ThreadStack().empty());
}

TEST_F(DebuggerTest, LogExceptionIsUnstampedTypeAndMessage) {
    Debugger::LogException(std::runtime_error("kaputt"));
    auto lines = MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    // The text is built from the exception's type name and its message. Unlike LogError, this
    // route adds no stamp.
    EXPECT_EQ(lines[0], "std::runtime_error: kaputt");
}

TEST_F(DebuggerTest, LogWithTimeRoutesErrorsToLogError) {
    Debugger::LogWithTime("e", engine::LogType::Error);
    // An exception level passed here is treated as an error and gets a stamp, unlike in
    // LogException.
    Debugger::LogWithTime("x", engine::LogType::Exception);
    auto lines = MessageLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Unstamp(lines[0]), "e");
    EXPECT_EQ(Unstamp(lines[1]), "x");
}

TEST_F(DebuggerTest, ReopeningTruncatesTheFile) {
    Debugger::LogDebug("old run");
    ASSERT_EQ(LogLines().size(), 1u);
    // Choosing the same directory again reopens Debug.log from empty, so the earlier line is gone.
    Debugger::UseLogDirectory(dir.string());
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(Debugger::LogFilePath(), (dir / "Debug.log").string());
}

TEST_F(DebuggerTest, UnopenableDirectoryDropsFileLinesWithoutThrowing) {
    // An ordinary file stands where the directory should be, so no log file can be opened beneath
    // it. The inner block closes the stream before the path is used.
    std::filesystem::path blocker = dir / "not-a-dir";
    { std::ofstream(blocker) << "file"; }
    EXPECT_NO_THROW(Debugger::UseLogDirectory(blocker.string()));
    // An empty path tells that no file is open. The message still reaches the history, where it is
    // searched for as a part because it carries a stamp.
    EXPECT_EQ(Debugger::LogFilePath(), "");
    EXPECT_NO_THROW(Debugger::LogError("still fine"));
    ASSERT_FALSE(Debugger::History().empty());
    EXPECT_NE(Debugger::History().back().find("still fine"), std::string::npos);
}

TEST_F(DebuggerTest, ShutDownStopsListeningAndStartResumes) {
    Debugger::ShutDown();
    EXPECT_FALSE(Debugger::IsStart());
    engine::LogError("unheard");
    auto history = Debugger::History();
    // While shut down, Debugger does not hear engine messages at all, so they are missing from the
    // history and not just from the file.
    EXPECT_EQ(std::find(history.begin(), history.end(), "unheard"), history.end());
    EXPECT_TRUE(LogLines().empty());

    Debugger::Start();
    // Naming the directory opens the file anew, so "heard" is its only line.
    Debugger::UseLogDirectory(dir.string());
    engine::LogInfo("heard");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"heard"});
}

TEST_F(DebuggerTest, ConsoleFeedKeepsOnlyTheNewestLinesWhileNoConsoleExists) {
    // The list is only a waiting place until a console exists, so its limit can be tested only
    // before one is created.
    if (ConsoleMgr::HasInstance()) GTEST_SKIP() << "console already exists";
    CmdLogger::logList.clear();
    for (size_t i = 0; i < CmdLogger::kMaxCached + 5; ++i) CmdLogger::CmdLog("n" + std::to_string(i));
    ASSERT_EQ(CmdLogger::logList.size(), CmdLogger::kMaxCached);
    // Five more lines than the limit are fed in, so n0 to n4 are dropped and n5 becomes the
    // oldest.
    EXPECT_EQ(CmdLogger::logList.front().msg, "n5");
    CmdLogger::logList.clear();
}

// The only test that creates the console: lines wait until it exists, then
// flush in order ahead of the next line.
TEST_F(DebuggerTest, ConsoleFeedWaitsForTheConsoleThenFlushesInOrder) {
    if (ConsoleMgr::HasInstance()) GTEST_SKIP() << "console created elsewhere in this program";
    CmdLogger::logList.clear();
    engine::LogInfo("a");
    engine::LogWarning("b");
    engine::Log(engine::LogType::Exception, "c");
    // The five entries are a, b, b's stack, c and c's stack, which puts c at index 3. A stack
    // entry has the same type as its message.
    ASSERT_EQ(CmdLogger::logList.size(), 5u) << "warning and exception bring their stack lines";
    EXPECT_EQ(CmdLogger::logList[0].msg, "a");
    EXPECT_EQ(CmdLogger::logList[0].type, engine::LogType::Log);
    EXPECT_EQ(CmdLogger::logList[1].type, engine::LogType::Warning);
    EXPECT_EQ(CmdLogger::logList[2].type, engine::LogType::Warning);
    EXPECT_EQ(CmdLogger::logList[3].msg, "c");
    EXPECT_EQ(CmdLogger::logList[3].type, engine::LogType::Error) << "exceptions feed the console as errors";

    ConsoleMgr& console = ConsoleMgr::Instance();
    // Creating the console moves nothing by itself. The waiting lines are flushed by the next
    // message, so the five old entries come first and d takes index 5.
    EXPECT_TRUE(console.Lines().empty());
    engine::LogInfo("d");
    EXPECT_TRUE(CmdLogger::logList.empty());
    ASSERT_EQ(console.Lines().size(), 6u);
    EXPECT_EQ(console.Lines()[0].text, "a");
    EXPECT_EQ(console.Lines()[1].text, "b");
    EXPECT_EQ(console.Lines()[1].type, engine::LogType::Warning);
    EXPECT_EQ(console.Lines()[5].text, "d");

    // CmdException keeps the Exception type, whereas an exception that arrives through the engine
    // log was turned into Error above. The rfind with position 0 tests only how the text begins,
    // so more may follow.
    CmdLogger::CmdException(std::logic_error("bad"));
    EXPECT_EQ(console.Lines().back().type, engine::LogType::Exception);
    EXPECT_EQ(console.Lines().back().text.rfind("std::logic_error: bad", 0), 0u);
}

}  // namespace
