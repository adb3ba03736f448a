#include "foundation/double_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using KX::DoubleHelper;

TEST(DoubleHelper, CompactTexts) {
    struct Case {
        double n;
        const char* want;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1234, "1.23K"},
        {12345, "12.3K"},
        {999999, "1M"},  // rounded to three digits before the suffix is chosen
        {1000000, "1M"},
        {123456789, "123M"},
        {-1500, "-1.5K"},
        {0.001234, "0.00123"},
        {1.5e18, "1.5ab"},
        {1e15, "1aa"},
        {1e12, "1T"},
        {999.5, "1K"},     // 0.9995 rounds to 1.000 (half to even of 999.5)
        {1235, "1.24K"},   // 0.1235 * 1000 = 123.5 -> 124 (even)
        {1225, "1.22K"},   // 122.5 -> 122 (even)
        {12.5, "12.5"},
        {0.5, "0.5"},
        {1e90, "1az"},
        {1e93, "1ba"},
        {2.5e246, "2.5cz"},
        {1e249, "1000cz"},
        {0.0000123456, "1.23E-05"},
    };
    // The failing number is streamed because a bare text mismatch would not show which row broke.
    // 1e249 is 1000 times the last suffix step, 1e246, so the number grows once the table is used
    // up.
    for (const auto& c : cases) EXPECT_EQ(DoubleHelper::ToString(c.n), c.want) << c.n;
}

TEST(DoubleHelper, IntAndFloatWidenToDouble) {
    EXPECT_EQ(DoubleHelper::ToString(1234), "1.23K");
    // Written as a subtraction because 2147483648 does not fit an int; this way the argument stays
    // an int, and its magnitude must survive the sign change.
    EXPECT_EQ(DoubleHelper::ToString(-2147483647 - 1), "-2.15B");
    EXPECT_EQ(DoubleHelper::ToString(1.1f), "1.1");
    EXPECT_EQ(DoubleHelper::ToString(0), "0");
}

TEST(DoubleHelper, NonFiniteNumbersGiveTextNotGarbage) {
    EXPECT_EQ(DoubleHelper::ToString(std::nan("")), "NaN");
    EXPECT_EQ(DoubleHelper::ToString(-INFINITY), "-∞");
}

TEST(DoubleHelper, SuffixTable) {
    const auto& s = DoubleHelper::Suffixes();
    EXPECT_EQ(s[0], "K");
    EXPECT_EQ(s[3], "T");
    EXPECT_EQ(s[4], "aa");
    // Entry i stands for 10^(3(i+1)), so 29 is 1e90, and the two-letter run that began at 4 has
    // used 26 entries.
    EXPECT_EQ(s[29], "az");
    EXPECT_EQ(s[30], "ba");
    EXPECT_EQ(s[81], "cz");
}

TEST(DoubleHelper, ToDoubleParsesOrThrows) {
    EXPECT_DOUBLE_EQ(DoubleHelper::ToDouble("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(DoubleHelper::ToDouble(" -2e3 "), -2000);
    EXPECT_DOUBLE_EQ(DoubleHelper::ToDouble("+7"), 7);
    // Spaces around a number pass, but a space inside it or trailing text throws.
    for (const char* bad : {"", "abc", "1.5K", "1 2"}) EXPECT_THROW(DoubleHelper::ToDouble(bad), std::invalid_argument) << bad;
}

}  // namespace
