/*
 * Feeds KorvoDataSerializer protobuf wire bytes put together by hand and compares the decoded rows
 * and tables, the written bytes and the errors. The table_wire helpers build single fields, which
 * the tests join with + and nest inside one another: a table holds entries in field 1, and an
 * entry holds its key in field 1 and its row in field 2. Decode carries bytes to objects, while
 * Serialize is compared byte for byte or fed back through Decode. The tests share no state, so
 * they can run in any order.
 */
#include "data/korvo_data_serializer.h"

#include <gtest/gtest.h>

#include <limits>

#include "table_wire.h"

using namespace table_wire;

namespace {

// Many callers pass a temporary string that dies at the end of the statement, yet read the result
// afterwards, so a decoded T has to own its text and arrays and not point into bytes.
template <class T>
T Decode(const std::string& bytes) {
    // The view takes its length from the string, so zero bytes inside a message do not cut it
    // short.
    return KorvoDataSerializer::Deserialize<T>(std::string_view(bytes));
}

// INDEX is the last two digits of the id, so 3010102 gives 2. Fields not set here keep their
// defaults, which matters where the exact written bytes are compared.
LEVEL_DATA Level(int32_t id, int32_t next, const std::string& scene) {
    LEVEL_DATA row;
    row.ID = id;
    row.NAME = "level " + std::to_string(id);
    row.NEXT_ID = next;
    row.CHAPTER_ID = 1;
    row.INDEX = id % 100;
    row.SCENE = scene;
    return row;
}

}  // namespace

// Zero bytes are a valid message with no fields, so decoding gives an empty Para instead of an
// error, and an empty table writes nothing back.
TEST(KorvoDataSerializer, EmptyMessageIsEmptyTable) {
    EXPECT_TRUE(Decode<GAME_CONSTANT>("").Para.empty());
    EXPECT_TRUE(Decode<ITEMS>("").Para.empty());
    EXPECT_TRUE(Decode<ITEMS_TYPE>("").Para.empty());
    EXPECT_TRUE(Decode<LEVEL>("").Para.empty());
    EXPECT_EQ(KorvoDataSerializer::Serialize(LEVEL{}), "");
}

// Fields missing from the message must come out as defaults, and a single unpacked element is
// enough to make an array.
TEST(KorvoDataSerializer, RowWithIdAndOneArrayElementOnly) {
    const auto row = Decode<GAME_CONSTANT_DATA>(Int(1, 7) + Int(6, 42));
    EXPECT_EQ(row.ID, 7);
    EXPECT_EQ(row.DESCRIPTION, "");
    EXPECT_EQ(row.STRING_VALUE, "");
    EXPECT_EQ(row.INT_VALUE, 0);
    EXPECT_EQ(row.FLOAT_VALUE, 0.0f);
    EXPECT_EQ(row.INT_ARRAY, std::vector<int32_t>{42});
    EXPECT_TRUE(row.FLOAT_ARRAY.empty());
    EXPECT_TRUE(row.STRING_ARRAY.empty());
}

// A repeated number may arrive packed in one block or as one field per element, and both forms may
// be mixed. Elements follow their order in the message: 2.5 stands before the packed block 0.5,
// 1.5, so it comes first, and the int fields lying between the float fields do not disturb either
// array.
TEST(KorvoDataSerializer, RepeatedNumbersPackedThenUnpackedAppendInOrder) {
    const std::string packedInts = Bytes(6, Varint(1) + Varint(2));
    const std::string packedFloats = Bytes(7, Fixed32(0.5f) + Fixed32(1.5f));
    const auto row = Decode<GAME_CONSTANT_DATA>(packedInts + Int(6, 3) + Float(7, 2.5f) + packedFloats + Int(6, -4));
    EXPECT_EQ(row.INT_ARRAY, (std::vector<int32_t>{1, 2, 3, -4}));
    EXPECT_EQ(row.FLOAT_ARRAY, (std::vector<float>{2.5f, 0.5f, 1.5f}));
}

TEST(KorvoDataSerializer, UnknownFieldsOfEveryWireTypeAreSkipped) {
    // Fields 11 to 14 use wire types 0, 1, 2 and 5, which take a varint, eight bytes, a length
    // with its payload, and four bytes. Skipping the wrong number of bytes for one of them would
    // spoil SCENE and NEXT_ID, which follow.
    const std::string unknown = Int(11, 99) + Tag(12, 1) + std::string(8, 'x') + Bytes(13, "skip me") + Tag(14, 5) +
                                std::string(4, 'y');
    const auto row = Decode<LEVEL_DATA>(Int(1, 3010101) + unknown + Bytes(7, "Level_3010101") + Int(4, 3010102));
    EXPECT_EQ(row.ID, 3010101);
    EXPECT_EQ(row.SCENE, "Level_3010101");
    EXPECT_EQ(row.NEXT_ID, 3010102);
    // Unknown fields in the table and the entry messages too.
    const auto table = Decode<LEVEL>(Int(2, 5) + Bytes(1, Bytes(9, "x") + Int(1, 3) + Bytes(2, Int(1, 3))) + Int(3, 1));
    // The entry is found although unknown fields stand before and after it in the table and ahead
    // of the key inside it.
    ASSERT_NE(table.Para.Find(3), nullptr);
    EXPECT_EQ(table.Para.Find(3)->ID, 3);
}

// A known field number with another wire type is skipped as if unknown (what
// the reference decoders do); the fields around it are still read.
TEST(KorvoDataSerializer, KnownFieldWithWrongWireTypeIsSkipped) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"int32 as string", Bytes(5, "abc")},
        {"int32 as fixed32", Float(5, 1.0f)},
        {"string as varint", Int(2, 12)},
        {"string as fixed64", Tag(2, 1) + std::string(8, 'z')},
        {"float array as varint", Int(7, 3)},
        {"string array as fixed32", Float(8, 1.0f)},
    };
    for (const auto& c : cases) {
        // The field under test sits between ID and a closing string field, so a decoder that
        // consumed the wrong number of bytes for it would lose "after".
        const auto row = Decode<GAME_CONSTANT_DATA>(Int(1, 9) + c.bytes + Bytes(5, "after"));
        EXPECT_EQ(row.ID, 9) << c.what;
        EXPECT_EQ(row.INT_VALUE, 0) << c.what;
        EXPECT_EQ(row.DESCRIPTION, "") << c.what;
        EXPECT_TRUE(row.FLOAT_ARRAY.empty()) << c.what;
        EXPECT_TRUE(row.STRING_ARRAY.empty()) << c.what;
        EXPECT_EQ(row.STRING_VALUE, "after") << c.what;
    }
    // Entry key as a string, table field as a varint.
    const auto table = Decode<ITEMS>(Int(1, 5) + Bytes(1, Bytes(1, "k") + Bytes(2, Int(1, 0))));
    // The varint in field 1 adds no entry. The entry with the string key still counts, and its key
    // stays at the default 0.
    ASSERT_EQ(table.Para.size(), 1u);
    EXPECT_EQ(table.Para.begin()->key, 0);
}

TEST(KorvoDataSerializer, EntryWithoutKeyHasKeyZeroAndWithoutRowHasNoRow) {
    // Three entries in turn: a row without a key, key 8 without a row, and key 9 with a row
    // message of zero length.
    const auto table = Decode<ITEMS>(Bytes(1, Bytes(2, Int(1, 5))) + Bytes(1, Int(1, 8)) + Bytes(1, Int(1, 9) + Bytes(2, "")));
    ASSERT_EQ(table.Para.size(), 3u);
    auto it = table.Para.begin();
    EXPECT_EQ(it->key, 0);
    ASSERT_TRUE(it->value);
    EXPECT_EQ(it->value->ID, 5);
    ++it;
    EXPECT_EQ(it->key, 8);
    EXPECT_FALSE(it->value);
    // A key can be present without a row, so Contains is true while Find returns null. Callers
    // that need the row must check the pointer, not just the key.
    EXPECT_TRUE(table.Para.Contains(8));
    EXPECT_EQ(table.Para.Find(8), nullptr);
    ++it;
    // An empty row message is a row with default fields, not a missing row.
    EXPECT_EQ(it->key, 9);
    ASSERT_TRUE(it->value);
    EXPECT_EQ(*it->value, ITEMS_DATA{});
    // Writing keeps the difference: key always, row only when present.
    EXPECT_EQ(KorvoDataSerializer::Serialize(table), Entry(0, Int(1, 5) + Int(4, 0) + Int(5, 0)) +
                                                        Bytes(1, Int(1, 8)) +
                                                        Entry(9, Int(1, 0) + Int(4, 0) + Int(5, 0)));
}

TEST(KorvoDataSerializer, RowOccurringTwiceInAnEntryIsMerged) {
    // The second row message adds to the first and does not replace it: ID 4 survives from the
    // first, DESCRIPTION comes from the second, and the array collects 1 and then 2.
    const auto entry = Decode<TableEntry<GAME_CONSTANT_DATA>>(Int(1, 4) + Bytes(2, Int(1, 4) + Int(6, 1)) +
                                                              Bytes(2, Bytes(2, "d") + Int(6, 2)));
    EXPECT_EQ(entry.key, 4);
    ASSERT_TRUE(entry.value);
    EXPECT_EQ(entry.value->ID, 4);
    EXPECT_EQ(entry.value->DESCRIPTION, "d");
    EXPECT_EQ(entry.value->INT_ARRAY, (std::vector<int32_t>{1, 2}));
}

TEST(KorvoDataSerializer, EntriesKeepFileOrder) {
    // The keys 30, -2, 7 are sorted neither upwards nor downwards, so a container that orders by
    // key would fail here.
    const auto table = Decode<LEVEL>(Entry(30, Int(1, 30)) + Entry(-2, Int(1, -2)) + Entry(7, Int(1, 7)));
    std::vector<int32_t> keys;
    for (const auto& e : table.Para) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<int32_t>{30, -2, 7}));
}

TEST(KorvoDataSerializer, DuplicateKeyFailsTheWholeTable) {
    const std::string bytes = Entry(3010101, Int(1, 3010101)) + Entry(3010102, Int(1, 3010102)) +
                              Entry(3010101, Int(1, 3010101));
    try {
        Decode<LEVEL>(bytes);
        // FAIL returns from the test, so this line is reached only when decoding did not throw.
        FAIL() << "decoded a table with a duplicate key";
    } catch (const TableFormatError& e) {
        // Entries are counted from zero, so the repeated key in the third entry is reported as
        // entry 2.
        EXPECT_EQ(std::string(e.what()), "LEVEL: Para entry 2: duplicate key 3010101");
    }
    // Two entries without key are both key 0.
    EXPECT_THROW(Decode<ITEMS>(Bytes(1, "") + Bytes(1, "")), TableFormatError);
}

TEST(KorvoDataSerializer, NegativeInt32IsATenByteVarint) {
    GAME_CONSTANT_DATA row;
    row.ID = -1;
    const std::string bytes = KorvoDataSerializer::Serialize(row);
    // Field 1: tag byte, then ten bytes; INT_VALUE and FLOAT_VALUE follow.
    ASSERT_GE(bytes.size(), 11u);
    // An int32 is widened to 64 bits with its sign before writing. For -1 that is 64 one bits in
    // groups of seven: nine full groups give nine 0xff bytes, and the one bit left over gives the
    // final 0x01.
    EXPECT_EQ(bytes.substr(0, 11), Tag(1, 0) + std::string(9, '\xff') + std::string(1, '\x01'));
    // The numbers INT_VALUE and FLOAT_VALUE are written even at zero, while empty strings and
    // arrays leave no bytes.
    EXPECT_EQ(bytes, Int(1, -1) + Int(3, 0) + Float(4, 0.0f));
    EXPECT_EQ(Decode<GAME_CONSTANT_DATA>(bytes).ID, -1);
    // A five-byte (32-bit) form of a negative number reads the same, as the standard allows.
    EXPECT_EQ(Decode<GAME_CONSTANT_DATA>(Tag(1, 0) + Varint(0xFFFFFFFFu)).ID, -1);
}

TEST(KorvoDataSerializer, WritesFieldsInNumberOrderStringsWhenSetArraysUnpacked) {
    GAME_CONSTANT_DATA row;
    row.ID = 5;
    row.STRING_VALUE = "s";
    row.INT_ARRAY = {1, 300};
    row.FLOAT_ARRAY = {0.25f};
    row.STRING_ARRAY = {"a", ""};
    // The empty string inside STRING_ARRAY is still written as Bytes(8, ""). Dropping it as an
    // unset string is dropped would shrink the array from two elements to one.
    EXPECT_EQ(KorvoDataSerializer::Serialize(row), Int(1, 5) + Int(3, 0) + Float(4, 0.0f) + Bytes(5, "s") + Int(6, 1) +
                                                       Int(6, 300) + Float(7, 0.25f) + Bytes(8, "a") + Bytes(8, ""));

    // NEXT_ID 0 is written as field 4, and CHAPTER_ID and INDEX are both 1 here (3010101 % 100),
    // which gives the two equal values in fields 5 and 6.
    LEVEL_DATA level = Level(3010101, 0, "Level_3010101");
    EXPECT_EQ(KorvoDataSerializer::Serialize(level), Int(1, 3010101) + Bytes(2, "level 3010101") + Int(4, 0) +
                                                         Int(5, 1) + Int(6, 1) + Bytes(7, "Level_3010101"));
}

TEST(KorvoDataSerializer, RoundTripOfAllFourTables) {
    GAME_CONSTANT constants;
    GAME_CONSTANT_DATA c;
    c.ID = -7;
    c.DESCRIPTION = "描述";
    c.INT_VALUE = std::numeric_limits<int32_t>::min();
    // Neither -0.1f nor 1e-30f is exact in binary, but a float travels as its four raw bytes, so
    // exact equality can be expected.
    c.FLOAT_VALUE = -0.1f;
    c.STRING_VALUE = "v";
    c.INT_ARRAY = {0, -1, std::numeric_limits<int32_t>::max()};
    c.FLOAT_ARRAY = {1e-30f, 3.5f};
    c.STRING_ARRAY = {"", "x"};
    constants.Para.Add(-7, c);
    // An entry with a key but no row must come back without a row, not with a default one.
    constants.Para.Add(1, std::nullopt);
    EXPECT_EQ(Decode<GAME_CONSTANT>(KorvoDataSerializer::Serialize(constants)), constants);

    ITEMS items;
    items.Para.Add(2010102, ITEMS_DATA{2010102, "Diamond", "d", 1, 0, "items", "diamond", ""});
    items.Para.Add(2010101, ITEMS_DATA{2010101, "Coin", "", 1, 100, "items", "coin", "money"});
    EXPECT_EQ(Decode<ITEMS>(KorvoDataSerializer::Serialize(items)), items);

    ITEMS_TYPE types;
    types.Para.Add(1, ITEMS_TYPE_DATA{1, "currency", "", "items", "coin", "c"});
    EXPECT_EQ(Decode<ITEMS_TYPE>(KorvoDataSerializer::Serialize(types)), types);

    LEVEL levels;
    levels.Para.Add(3010101, Level(3010101, 3010102, "Level_3010101"));
    levels.Para.Add(3010102, Level(3010102, 0, "Level_3010102"));
    EXPECT_EQ(Decode<LEVEL>(KorvoDataSerializer::Serialize(levels)), levels);
}

TEST(KorvoDataSerializer, TruncatedAndMalformedBytesThrow) {
    const std::string valid = Entry(1, Int(1, 1) + Bytes(2, "name"));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one rule of the format. The byte 0x88 announces a further varint byte that
    // never comes, ten bytes of 0x80 run past the longest varint allowed, and "abcde" is five
    // bytes where packed floats need a multiple of four. The last three wrap the damage in a
    // well-formed table and entry, so the error has to come out of the nested message. Case 7 is
    // used again below by its index, so keep the order.
    const Case cases[] = {
        {"length past the end", valid.substr(0, valid.size() - 1)},
        {"tag cut inside a varint", std::string("\x88", 1)},
        {"varint longer than ten bytes", Tag(1, 0) + std::string(10, '\x80') + std::string(1, '\x01')},
        {"field number zero", Varint(0) + Varint(1)},
        {"group wire type", Tag(3, 3)},
        {"wire type 7", Tag(3, 7)},
        {"fixed64 cut short", Tag(9, 1) + "abc"},
        {"packed floats not a multiple of four", Bytes(1, Int(1, 1) + Bytes(2, Bytes(7, "abcde")))},
        {"packed varint cut short", Bytes(1, Int(1, 1) + Bytes(2, Bytes(6, std::string("\x81", 1))))},
        {"row length past its entry", Bytes(1, Int(1, 1) + Tag(2, 2) + Varint(50) + "x")},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Decode<GAME_CONSTANT>(c.bytes), TableFormatError) << c.what;
    }
    // The loop above already requires the throw, so this block looks at the text only.
    try {
        Decode<GAME_CONSTANT>(cases[7].bytes);
    } catch (const TableFormatError& e) {
        // The message leads from the table through the entry index to the row type, so a bad row
        // can be located in the data.
        EXPECT_NE(std::string(e.what()).find("GAME_CONSTANT: Para entry 0 (GAME_CONSTANT_DATA)"), std::string::npos)
            << e.what();
    }
}
