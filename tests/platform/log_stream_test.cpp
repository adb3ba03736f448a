// The engine log stream: every message reaches every listener with its
// level; a stack trace comes with every level but Log.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"

using engine::LogType;

namespace {
// Holds copies, since the listener receives its strings by reference.
struct Seen {
    std::string text, stack;
    LogType type;
};
}  // namespace

TEST(LogStream, DeliversEveryLevelWithAStackForAllButLog) {
    std::vector<Seen> seen;
    // The echo setting is shared by the process, so it is saved here and put back at the end.
    bool echo = engine::LogStream::Echo();
    engine::LogStream::SetEcho(false);
    int id = engine::LogStream::Subscribe(
        [&](const std::string& t, const std::string& s, LogType l) { seen.push_back({t, s, l}); });
    const std::vector<LogType> levels = {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log,
                                         LogType::Exception};
    for (LogType l : levels) engine::Log(l, std::string("message ") + engine::LogTypeName(l));
    // Adds one message beyond the five levels, hence the expected size of levels.size() + 1, or 6.
    // The error logged after Unsubscribe must not make it 7.
    engine::LogException(std::runtime_error("broken"));
    engine::LogStream::Unsubscribe(id);
    engine::Log(LogType::Error, "after unsubscribing");
    engine::LogStream::SetEcho(echo);

    ASSERT_EQ(seen.size(), levels.size() + 1);
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(seen[i].type, levels[i]);
        EXPECT_EQ(seen[i].text, std::string("message ") + engine::LogTypeName(levels[i]));
        EXPECT_EQ(seen[i].stack.empty(), levels[i] == LogType::Log) << engine::LogTypeName(levels[i]);
    }
    EXPECT_EQ(seen.back().type, LogType::Exception);
    // Only a part of the text is compared, which leaves room for a namespace before the type's
    // name.
    EXPECT_NE(seen.back().text.find("runtime_error: broken"), std::string::npos) << seen.back().text;
}

TEST(LogStream, ListenerMaySubscribeAndUnsubscribeWhileBeingTold) {
    bool echo = engine::LogStream::Echo();
    engine::LogStream::SetEcho(false);
    int calls = 0, late = 0, self = 0, lateId = 0;
    // The lambda captures self by reference because the id is assigned only once Subscribe has
    // returned; a copy would still hold 0. Message "one" raises calls to 1 and swaps the
    // listeners, and message "two" reaches only the new one, so both counters end at 1.
    self = engine::LogStream::Subscribe([&](const std::string&, const std::string&, LogType) {
        ++calls;
        engine::LogStream::Unsubscribe(self);
        lateId = engine::LogStream::Subscribe([&](const std::string&, const std::string&, LogType) { ++late; });
    });
    engine::Log(LogType::Log, "one");
    engine::Log(LogType::Log, "two");
    engine::LogStream::Unsubscribe(lateId);
    engine::LogStream::SetEcho(echo);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(late, 1) << "a listener added during a delivery hears from the next message";
}
