// Reading the game's log lines: Debug.log texts without their time stamps,
// and the recorded service calls of Analytics.log (one JSON object a line).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace test_support {

// A log line without its "[HH:mm:ss.fff]: " time stamp.
inline std::string WithoutStamp(const std::string& line) {
    const size_t stamp = line.find("]: ");
    return stamp == std::string::npos ? line : line.substr(stamp + 3);
}

inline std::vector<std::string> WithoutStamps(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) out.push_back(WithoutStamp(line));
    return out;
}

inline int CountLine(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The recorded calls among analytics lines of one service (and call, if given).
// Every line is a JSON object; one that is not fails the test.
inline std::vector<nlohmann::json> ServiceCallsIn(const std::vector<std::string>& lines,
                                                  const std::string& service, const std::string& call = "") {
    std::vector<nlohmann::json> out;
    for (const std::string& line : lines) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << "an analytics line that is not JSON: " << line;
            continue;
        }
        if (j["service"] == service && (call.empty() || j["call"] == call)) out.push_back(j);
    }
    return out;
}

}  // namespace test_support
