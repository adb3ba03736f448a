/*
 * Checks KX::Format, which fills numbered placeholders with optional width and format code, and
 * throws FormatError on a malformed format. Results are compared as whole strings.
 */
#include "foundation/composite_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

enum class Fruit { Apple = 3 };

struct Named {
    std::string name;
};
// KX::Format finds this overload through the argument's namespace, so it must stay beside Named.
std::string FormatText(const Named& n) { return "<" + n.name + ">"; }

TEST(CompositeFormat, ReplacesPlaceholdersByIndex) {
    struct Case {
        std::string got, want;
    };
    // Some results are easy to get wrong. D2 pads digits without counting the sign, so -5 gives
    // "-05". Width 4 aligns right and -4 aligns left. In "{{{0}}}" the outer pairs become single
    // braces around the 5. A null string gives empty text.
    const Case cases[] = {
        {KX::Format("[{0}]: {1}", "09:05:03.042", "x"), "[09:05:03.042]: x"},
        {KX::Format("{1}{0}{1}", 1, 2), "212"},
        {KX::Format("{0:D2}:{1:D2}:{2:d2}", 1, 2, 123), "01:02:123"},
        {KX::Format("{0:D2}", -5), "-05"},
        {KX::Format("{0,4}|{1,-4}|", 7, "ab"), "   7|ab  |"},
        {KX::Format("{{{0}}}", 5), "{5}"},
        {KX::Format("{0} {1}", true, false), "True False"},
        {KX::Format("{0} {1} {2}", 2.5, 0.1f, 3.0), "2.5 0.1 3"},
        {KX::Format("{0} {1}", 1e20, 1.23e-5), "1E+20 1.23E-05"},
        {KX::Format("{0}", 123456789.0f), "1.2345679E+08"},
        {KX::Format("{0:F2}", 3.14159), "3.14"},
        {KX::Format("{0:X2}{1:x}", 255, 10), "FFa"},
        {KX::Format("{0}", Fruit::Apple), "3"},
        {KX::Format("{0}", Named{"n"}), "<n>"},
        {KX::Format("{0}", std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {KX::Format("{0}时{1}分", 1, 5), "1时5分"},
        {KX::Format("no items"), "no items"},
        {KX::Format("{0}", static_cast<const char*>(nullptr)), ""},
        {KX::Format("{0}", 'c'), "c"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CompositeFormat, MalformedFormatsThrow) {
    // Only one argument is passed, so "{1}" fails for its index and the others for their syntax.
    const char* bad[] = {"{", "}", "{1}", "{x}", "{0", "a } b", "{0,}"};
    for (const char* f : bad) EXPECT_THROW(KX::Format(f, 1), KX::FormatError) << f;
}

}  // namespace
