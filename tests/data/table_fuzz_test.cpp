// Damaged table bytes: every outcome is a decoded table or a TableFormatError,
// never a crash or a read outside the buffer (run under the sanitizer build).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/korvo_data_serializer.h"

namespace {

GAME_CONSTANT SampleConstants() {
    GAME_CONSTANT t;
    t.Para.Add(1, GAME_CONSTANT_DATA{1, "first", -20, 2.5f, "v", {1, -1, 1 << 30}, {0.5f, -3.0f}, {"a", "", "ccc"}});
    t.Para.Add(-9, GAME_CONSTANT_DATA{-9, "", 0, 0.0f, "", {}, {}, {}});
    t.Para.Add(7, std::nullopt);
    return t;
}

LEVEL SampleLevels() {
    LEVEL t;
    t.Para.Add(3010101, LEVEL_DATA{3010101, "Laundry", "d", 3010102, 1, 1, "Level_3010101", "", "", "c"});
    t.Para.Add(3010102, LEVEL_DATA{3010102, "Factory", "", 0, 1, 2, "Level_3010102", "a", "i", ""});
    return t;
}

// Decodes as T; a successful decode must survive its own round trip.
template <class T>
bool DecodesCleanly(const std::string& bytes) {
    try {
        const T table = KorvoDataSerializer::Deserialize<T>(std::string_view(bytes));
        const std::string again = KorvoDataSerializer::Serialize(table);
        const T back = KorvoDataSerializer::Deserialize<T>(std::string_view(again));
        // NaN floats from random bytes compare unequal; compare the bytes instead.
        EXPECT_EQ(KorvoDataSerializer::Serialize(back), again);
        return true;
    } catch (const TableFormatError&) {
        return false;
    }
}

void DecodeAsEveryType(const std::string& bytes, int& ok, int& failed) {
    (DecodesCleanly<GAME_CONSTANT>(bytes) ? ok : failed)++;
    (DecodesCleanly<ITEMS>(bytes) ? ok : failed)++;
    (DecodesCleanly<ITEMS_TYPE>(bytes) ? ok : failed)++;
    (DecodesCleanly<LEVEL>(bytes) ? ok : failed)++;
}

}  // namespace

TEST(TableFuzz, EveryTruncationOfAValidTableFailsOrDecodes) {
    for (const std::string& valid :
         {KorvoDataSerializer::Serialize(SampleConstants()), KorvoDataSerializer::Serialize(SampleLevels())}) {
        int ok = 0, failed = 0;
        for (std::size_t n = 0; n < valid.size(); ++n) DecodeAsEveryType(valid.substr(0, n), ok, failed);
        // Most cuts land inside an entry and must be refused, not read past.
        EXPECT_GT(failed, ok);
    }
    // A cut right inside the last entry fails: nothing half-read is accepted.
    const std::string valid = KorvoDataSerializer::Serialize(SampleLevels());
    EXPECT_THROW(KorvoDataSerializer::Deserialize<LEVEL>(std::string_view(valid).substr(0, valid.size() - 1)),
                 TableFormatError);
}

TEST(TableFuzz, RandomBuffersAndMutationsFailCleanly) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    int ok = 0, failed = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string bytes(std::uniform_int_distribution<int>(0, 64)(rng), '\0');
        for (char& b : bytes) b = static_cast<char>(byte(rng));
        DecodeAsEveryType(bytes, ok, failed);
    }
    const std::string valid = KorvoDataSerializer::Serialize(SampleConstants());
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = valid;
        const int flips = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int f = 0; f < flips; ++f) {
            const auto at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng);
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(rng)));
        }
        if (i % 3 == 0) bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng));
        DecodeAsEveryType(bytes, ok, failed);
    }
    // Both outcomes occur, so the loop exercises the readers and their refusals.
    EXPECT_GT(ok, 100);
    EXPECT_GT(failed, 100);
}
