// Our shortest float text and strict parse against the standard library's
// std::to_chars / std::from_chars, which the native build has: the web
// build's standard library lacks them, and both builds must write and read
// numbers the same.
#include "foundation/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// to_chars writes no terminator, so r.ptr marks the end. The buffer must hold fixed notation at
// its longest: 5e-324 alone needs more than 320 characters.
template <class F>
std::string StdText(F v, std::chars_format format) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, format);
    return std::string(buf, r.ptr);
}

// Without a format, to_chars picks whichever notation is shorter, and fixed on a tie.
template <class F>
std::string StdText(F v) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Copies the bits instead of casting the pointer, which would break aliasing rules. Bits must be
// as wide as F, hence the cast to uint32_t for floats below.
template <class F, class Bits>
F FromBits(Bits bits) {
    F v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

TEST(FloatChars, ShortestTextMatchesToChars) {
    std::vector<double> doubles = {0.0, -0.0, 1.0, 0.1, 1500.0, 1e20, 1e21, 123456789012345678.0, 5e-324,
                                   std::numeric_limits<double>::max(), 2.5e-5, 1.0 / 3, 100.0, 0.001};
    std::vector<float> floats = {0.0f, -0.0f, 1.0f, 0.1f, 31.384f, 1e-38f, 1e-45f, 3.4028235e38f, 16777216.0f, 0.3f};
    // Random bit patterns cover every exponent; small decimals cover the game's own numbers.
    std::mt19937_64 rng(7);
    // The fixed seed makes a failure repeatable. Patterns with all exponent bits set are infinity
    // or NaN and are left out.
    for (int i = 0; i < 20000; ++i) {
        double d = FromBits<double>(rng());
        if (std::isfinite(d)) doubles.push_back(d);
        float f = FromBits<float>(static_cast<uint32_t>(rng()));
        if (std::isfinite(f)) floats.push_back(f);
        // Gives 0 to 1999.999 in steps of a thousandth; the floats below run to 19999.99 in
        // hundredths.
        doubles.push_back(static_cast<double>(rng() % 2000000) / 1000.0);
        floats.push_back(static_cast<float>(rng() % 2000000) / 100.0f);
    }
    for (double d : doubles) {
        ASSERT_EQ(KX::ShortestScientific(d), StdText(d, std::chars_format::scientific));
        ASSERT_EQ(KX::ShortestFixed(d), StdText(d, std::chars_format::fixed));
        ASSERT_EQ(KX::Shortest(d), StdText(d));
    }
    for (float f : floats) {
        ASSERT_EQ(KX::ShortestScientific(f), StdText(f, std::chars_format::scientific));
        ASSERT_EQ(KX::ShortestFixed(f), StdText(f, std::chars_format::fixed));
        ASSERT_EQ(KX::Shortest(f), StdText(f));
    }
}

TEST(FloatChars, ParseAcceptsWhatFromCharsAccepts) {
    const char* texts[] = {"0", "-0", "1", "1.", ".5", "-.5", "1.5e3", "1E-3", "1e+3", "007", "123.456e-7",
                           "inf", "-Infinity", "NaN", "nan", "1e308", "4.9e-324", "2.2250738585072014e-308",
                           // refused alike
                           "", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "e5", "0x10", "1..2", "1.2.3", "--1",
                           "infinit", "nanx", "1e999", "-1e999", "1,5", "١"};
    for (const char* text : texts) {
        const std::string_view s = text;
        double want = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), want);
        // from_chars is content with a valid prefix: "1e" yields 1 and stops at the 'e'. Requiring
        // the end pointer makes it strict, and the error code catches "1e999", which is read to
        // its end but is out of range.
        const bool stdOk = r.ec == std::errc() && r.ptr == s.data() + s.size();
        // A marker that none of the texts parse to, so an unwanted write shows up.
        double got = -42;
        EXPECT_EQ(KX::ParseDouble(s, got), stdOk) << '"' << text << '"';
        // NaN never equals itself, so for it just the acceptance is compared.
        if (stdOk && !std::isnan(want)) EXPECT_EQ(got, want) << '"' << text << '"';
        if (!stdOk) EXPECT_EQ(got, -42) << "a refused text leaves the value alone: \"" << text << '"';
    }
}
