/*
 * Exercises the conversion between tables and JSON in both directions. Bad input must raise
 * TableJsonError with a message that starts with the path of the offending field, while good input
 * must keep row order, null rows and unusual float values. Two small helpers parse text into a
 * table and turn a failed parse into its message, so the error cases can be plain lists of input
 * and expected text.
 */
#include "data/table_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

template <class T>
T FromText(const std::string& text) {
    return TableJson::FromJson<T>(TableJson::Parse(text));
}

template <class T>
std::string ErrorOf(const std::string& text) {
    // Only TableJsonError is turned into text; another exception type escapes and fails the test.
    try {
        FromText<T>(text);
    } catch (const TableJsonError& e) {
        return e.what();
    }
    // This text starts with none of the expected messages, so input that is wrongly accepted fails
    // the comparison.
    return "(no error)";
}

}  // namespace

TEST(TableJson, BadInputNamesTheField) {
    struct Case {
        std::string json;
        std::string error;  // the whole message starts with this
    };
    // The range cases sit just past the limit: 2147483648 is one above the largest int32, both as
    // a value and as a key. The key "01" is refused although it reads as 1, so one row cannot be
    // spelled in two ways.
    const Case levelCases[] = {
        {R"({"Para": {"1": {"ID": 1, "NEXT_ID": "x"}}})", R"(Para.1.NEXT_ID: expected an int32, got "x")"},
        {R"({"Para": {"1": {"ID": 1, "INDEX": 2147483648}}})", "Para.1.INDEX: 2147483648 is out of the int32 range"},
        {R"({"Para": {"1": {"ID": 1, "INDEX": 1.5}}})", "Para.1.INDEX: expected an int32, got 1.5"},
        {R"({"Para": {"1": {"ID": 1, "SCNE": "Level_1"}}})", "Para.1.SCNE: LEVEL_DATA has no such field"},
        {R"({"Para": {"1": {"ID": 1, "SCENE": 5}}})", "Para.1.SCENE: expected a string, got 5"},
        {R"({"Para": {"1": {"ID": 2}}})", "Para.1.ID: 2 differs from its key 1"},
        {R"({"Para": {"1": 3}})", "Para.1: expected a LEVEL_DATA object or null, got 3"},
        {R"({"Para": {"abc": null}})", "Para.abc: key is not a decimal int32"},
        {R"({"Para": {"01": null}})", "Para.01: key is not a decimal int32"},
        {R"({"Para": {"2147483648": null}})", "Para.2147483648: key is not a decimal int32"},
        {R"({"Para": {"1": {"ID": 1}, "1": {"ID": 1}}})", R"(Para: duplicate key "1")"},
        {R"({"Para": {"1": {"ID": 1, "ID": 1}}})", R"(Para.1: duplicate key "ID")"},
        {R"({"Para": []})", "Para: expected an object keyed by row ID, got []"},
        {R"({"Rows": {}})", "Rows: LEVEL has no such field"},
        {R"([])", "expected a LEVEL object, got []"},
        {R"({"Para": {)", "invalid JSON"},
        {std::string(100, '[') + std::string(100, ']'), "JSON nested deeper than"},
    };
    for (const auto& c : levelCases) {
        const std::string error = ErrorOf<LEVEL>(c.json);
        // Cutting the message to the expected length leaves room for trailing detail, such as what
        // follows "invalid JSON". A shorter message is kept whole and then compares unequal.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.json;
    }
    const Case constantCases[] = {
        {R"({"Para": {"1": {"ID": 1, "FLOAT_ARRAY": [1, "a"]}}})", R"(Para.1.FLOAT_ARRAY[1]: expected a float, got "a")"},
        {R"({"Para": {"1": {"ID": 1, "FLOAT_VALUE": 1e39}}})", "Para.1.FLOAT_VALUE: 1e+39 is out of the float range"},
        {R"({"Para": {"1": {"ID": 1, "INT_ARRAY": 3}}})", "Para.1.INT_ARRAY: expected an array, got 3"},
        {R"({"Para": {"1": {"ID": 1, "STRING_ARRAY": ["a", null]}}})",
         "Para.1.STRING_ARRAY[1]: expected a string, got null"},
    };
    for (const auto& c : constantCases) {
        const std::string error = ErrorOf<GAME_CONSTANT>(c.json);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.json;
    }
}

TEST(TableJson, RoundTripKeepsOrderNullRowsAndSpecialFloats) {
    GAME_CONSTANT table;
    // Holds the edge values: the lowest int32, infinity, negative zero, a float near the smallest
    // positive one, and an array whose single string is empty.
    table.Para.Add(30, GAME_CONSTANT_DATA{30, "描述", -1, 0.1f, "", {std::numeric_limits<int32_t>::min()},
                                          {std::numeric_limits<float>::infinity(), -0.0f, 1e-45f}, {""}});
    table.Para.Add(-2, std::nullopt);
    table.Para.Add(7, GAME_CONSTANT_DATA{7, "", 0, std::numeric_limits<float>::quiet_NaN(), "", {}, {}, {}});
    const TableJson::Json json = TableJson::ToJson(table);
    const std::string text = json.dump();
    // Table order, not key order; 0.1f shows as 0.1.
    EXPECT_LT(text.find("\"30\""), text.find("\"-2\""));
    // The keys were added as 30, -2, 7, so sorting them by number or by text would break one of
    // these two checks.
    EXPECT_LT(text.find("\"-2\""), text.find("\"7\""));
    EXPECT_NE(text.find("\"FLOAT_VALUE\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"-2\":null"), std::string::npos) << text;
    // JSON has no NaN literal, so the value travels as a string.
    EXPECT_NE(text.find("\"FLOAT_VALUE\":\"NaN\""), std::string::npos) << text;

    const auto back = FromText<GAME_CONSTANT>(text);
    ASSERT_EQ(back.Para.size(), 3u);
    EXPECT_EQ(*back.Para.Find(30), *table.Para.Find(30));
    EXPECT_TRUE(back.Para.Contains(-2));
    // Find gives null for a null row just as for an absent one; Contains tells them apart.
    EXPECT_EQ(back.Para.Find(-2), nullptr);
    // NaN is unequal to itself, so row 7 cannot be compared whole as row 30 is.
    EXPECT_TRUE(std::isnan(back.Para.Find(7)->FLOAT_VALUE));
    // -0.0f equals 0.0f, so the row comparison above would not notice a lost sign.
    EXPECT_TRUE(std::signbit(back.Para.Find(30)->FLOAT_ARRAY[1]));
    EXPECT_EQ(back.Para.begin()->key, 30);
}

TEST(TableJson, FieldsLeftOutKeepTheirDefaults) {
    const auto items = FromText<ITEMS>(R"({"Para": {"2010101": {"ID": 2010101, "ICON": "coin"}}})");
    EXPECT_EQ(*items.Para.Find(2010101), (ITEMS_DATA{2010101, "", "", 0, 0, "", "coin", ""}));
    EXPECT_TRUE(FromText<ITEMS>("{}").Para.empty());
}

TEST(TableJson, InvalidUtf8IsRefusedWithItsField) {
    // "\xC3" opens a two-byte sequence that the string ends before completing.
    ITEMS items;
    items.Para.Add(5, ITEMS_DATA{5, "ok", "", 0, 0, "", "bad\xC3", ""});
    try {
        TableJson::ToJson(items);
        FAIL() << "wrote invalid UTF-8";
    } catch (const TableJsonError& e) {
        EXPECT_EQ(std::string(e.what()), "Para.5.ICON: string is not valid UTF-8");
    }
    // In order: an overlong form, a surrogate, a code point above U+10FFFF, and a continuation
    // byte with no lead.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        // Key 5 is still in the table from the previous step and must go before it is added again.
        items.Para.Clear();
        items.Para.Add(5, ITEMS_DATA{5, bad, "", 0, 0, "", "", ""});
        EXPECT_THROW(TableJson::ToJson(items), TableJsonError) << bad;
    }
    items.Para.Clear();
    // Valid sequences of two, three and four bytes must still pass.
    items.Para.Add(5, ITEMS_DATA{5, "é中😀", "", 0, 0, "", "", ""});
    EXPECT_NO_THROW(TableJson::ToJson(items));
}
