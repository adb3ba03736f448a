/*
 * Checks that guarded JSON parsing returns a value only for well-formed text within a depth limit,
 * and otherwise returns nothing and fills in an error message. Two helpers build nested arrays and
 * objects of an exact depth, and tables run valid, too deep and malformed texts through the same
 * call. Further cases cover nesting too deep for a recursive parser, a null error pointer and a
 * NUL byte inside the text. The tests share no state, so they can run in any order.
 */
#include "platform/json_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nested(2, '[', ']') gives [[]], so the depth equals the count, with nothing in the innermost
// pair.
std::string Nested(int depth, char open, char close) {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

// NestedObjects(2) gives {"a":{"a":1}}. The number inside adds no level, so the depth is the
// number of objects.
std::string NestedObjects(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"a\":";
    s += "1";
    for (int i = 0; i < depth; ++i) s += "}";
    return s;
}

TEST(JsonGuard, ParsesValidDocument) {
    std::string error;
    auto v = engine::ParseJsonGuarded(R"({"name":"Player","bag":{"items":[{"itemID":2010101,"count":5}]}})", 8, &error);
    ASSERT_TRUE(v.has_value()) << error;
    EXPECT_EQ((*v)["bag"]["items"][0]["count"].get<int>(), 5);
    EXPECT_EQ((*v)["name"].get<std::string>(), "Player");
    // The error text stays empty on success, so it is not left holding a note from parsing.
    EXPECT_TRUE(error.empty());
}

// One row of the limit table; label names the row when a check fails.
struct DepthCase {
    const char* label;
    std::string text;
    int maxDepth;
    bool accepted;
};

TEST(JsonGuard, DepthLimitTable) {
    // The limit is inclusive and counts open containers, not values: a bare 42 needs 0, [] needs
    // 1, and 10 levels pass at limit 10 while 11 do not. The sibling row has six containers but is
    // only three deep; the mixed row opens four, arrays and objects counting alike.
    const DepthCase cases[] = {
        {"scalar at limit 0", "42", 0, true},
        {"empty array needs depth 1", "[]", 0, false},
        {"arrays exactly at limit", Nested(10, '[', ']'), 10, true},
        {"arrays one past limit", Nested(11, '[', ']'), 10, false},
        {"objects exactly at limit", NestedObjects(10), 10, true},
        {"objects one past limit", NestedObjects(11), 10, false},
        {"siblings do not add up", "[[],[],[[]],{}]", 3, true},
        {"mixed containers past limit", R"({"a":[{"b":[1]}]})", 3, false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto v = engine::ParseJsonGuarded(c.text, c.maxDepth, &error);
        EXPECT_EQ(v.has_value(), c.accepted) << c.label << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("JSON nested deeper than " + std::to_string(c.maxDepth) + " levels"),
                      std::string::npos)
                << c.label << ": " << error;
        }
    }
}

// Deep enough that building it, copying it or dumping it would overflow the stack.
TEST(JsonGuard, HugeNestingIsRefusedWithoutBuilding) {
    // A million opening and a million closing brackets: well-formed text, so only its depth can be
    // the reason for refusal.
    const std::string text = Nested(1000000, '[', ']');
    std::string error;
    auto v = engine::ParseJsonGuarded(text, engine::kDefaultJsonMaxDepth, &error);
    EXPECT_FALSE(v.has_value());
    EXPECT_NE(error.find("deeper than 64 levels"), std::string::npos) << error;
}

TEST(JsonGuard, UnclosedDeepNestingIsRefused) {
    std::string error;
    // No closing brace ever comes, so the limit must act on the opening ones as they are read.
    EXPECT_FALSE(engine::ParseJsonGuarded(std::string(500000, '{'), 64, &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(JsonGuard, BadJsonTable) {
    const char* cases[] = {
        "",                       // nothing at all
        "{\"a\":1",               // truncated
        "{\"a\":1}x",             // trailing garbage
        "{a:1}",                  // unquoted key
        "[1,]",                   // trailing comma
        "\"\xff\xfe\"",           // invalid UTF-8 in a string
        "// note\n{}",            // comments are not JSON
    };
    for (const char* text : cases) {
        std::string error;
        auto v = engine::ParseJsonGuarded(text, 64, &error);
        EXPECT_FALSE(v.has_value()) << text;
        // Malformed text carries the parser's own parse_error message, which tells it apart from
        // the depth message.
        EXPECT_NE(error.find("parse_error"), std::string::npos) << text << " -> " << error;
    }
}

TEST(JsonGuard, NullErrorPointerIsAllowed) {
    // Covers the three ways out with no place for a message: malformed text, text five levels deep
    // at limit 4, and success.
    EXPECT_FALSE(engine::ParseJsonGuarded("[", 4, nullptr).has_value());
    EXPECT_FALSE(engine::ParseJsonGuarded("[[[[[]]]]]", 4, nullptr).has_value());
    EXPECT_TRUE(engine::ParseJsonGuarded("[[]]", 4, nullptr).has_value());
}

// The parser alone stops at a NUL byte and would accept what comes before it.
TEST(JsonGuard, TextWithEmbeddedNulIsRefused) {
    // The length of 5 is given because a plain C string would end at the NUL and leave a valid
    // [1].
    const std::string text("[1]\0[", 5);
    std::string error;
    EXPECT_FALSE(engine::ParseJsonGuarded(text, 4, &error).has_value());
    // Offsets count from 0, and [1] fills 0 to 2, so the NUL is at 3.
    EXPECT_EQ(error, "invalid JSON: NUL byte at offset 3");
}

}  // namespace
