// Parsing of JSON that comes from outside the program (save slots, scene and
// table sources) with a bound on nesting depth.
//
// nlohmann's parser builds values without recursion, but dump(), copies and
// comparisons of the built value recurse once per level, so a file of a few
// hundred thousand '[' would overflow the stack later on. The text is first
// walked with the SAX interface and a depth counter; only text that is valid
// JSON and no deeper than maxDepth is then built into a value.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deep enough for every file we write; shallow enough for any thread's stack.
inline constexpr int kDefaultJsonMaxDepth = 64;

// Depth counts open containers: a scalar is depth 0, "[]" and "{}" are 1,
// "[[1]]" is 2. Returns the value, or nothing with a one-line reason in *error
// (when error is not null): the parser's message for bad JSON, or
// "JSON nested deeper than N levels (at container K)" for too deep input.
std::optional<nlohmann::json> ParseJsonGuarded(std::string_view text, int maxDepth = kDefaultJsonMaxDepth,
                                               std::string* error = nullptr);

}  // namespace engine
