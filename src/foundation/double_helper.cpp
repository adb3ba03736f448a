#include "foundation/double_helper.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/float_chars.h"

namespace KX {
namespace {

std::array<std::string, DoubleHelper::kSuffixCount> BuildSuffixes() {
    std::array<std::string, DoubleHelper::kSuffixCount> s{};
    s[0] = "K";
    s[1] = "M";
    s[2] = "B";
    s[3] = "T";
    int i = 4;
    // Three rows of 26 after the four single letters fill the table exactly: 4 + 78 = 82. Another
    // row needs a larger kSuffixCount, or the writes run past the array.
    for (char first : {'a', 'b', 'c'})
        for (char second = 'a'; second <= 'z'; ++second) s[i++] = std::string{first, second};
    return s;
}

// Round half to even at 3 decimals, by scaling as the platform's decimal
// rounding of doubles does.
double RoundToEven3(double v) { return std::nearbyint(v * 1000.0) / 1000.0; }

// "0.##": at most two decimals, no trailing zeros, point as separator.
std::string TwoDecimalsAtMost(double v) {
    std::string s = fmt::format("{:.2f}", v);
    // Zeros are stripped only behind a point: "1.50" becomes "1.5" and "2.00" becomes "2".
    if (auto dot = s.find('.'); dot != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// Invariant general format with 15 significant digits ("0.00123", "1.23E-05").
std::string General15(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

}  // namespace

const std::array<std::string, DoubleHelper::kSuffixCount>& DoubleHelper::Suffixes() {
    static const auto suffixes = BuildSuffixes();
    return suffixes;
}

std::string DoubleHelper::ToString(int n) { return ToString(static_cast<double>(n)); }
std::string DoubleHelper::ToString(float n) { return ToString(static_cast<double>(n)); }

std::string DoubleHelper::ToString(double n) {
    // Zero, NaN and infinity leave early because the logarithm below gives no usable power of ten
    // for them.
    if (n == 0) return "0";
    if (std::isnan(n)) return "NaN";
    double a = std::fabs(n);
    if (std::isinf(a)) return n < 0 ? "-∞" : "∞";
    // nearbyint follows the current rounding mode, which is to-nearest-even.
    double p = std::pow(10.0, std::floor(std::log10(a)) + 1);
    // For 1234, p is 10000: 0.1234 rounds to 0.123 and gives 1230, later "1.23K". Rounding must
    // precede the suffix choice: 999.9 becomes 1000 and so "1K".
    a = p * RoundToEven3(a / p);

    const auto& suffixes = Suffixes();
    std::string text;
    // Going downwards, the first factor that fits is the largest. The last suffix stands for
    // 10^246, so beyond it the number in front simply grows past 999.
    for (int k = kSuffixCount - 1; k >= 0; --k) {
        double factor = std::pow(10.0, 3 * (k + 1));
        if (a >= factor) {
            text = TwoDecimalsAtMost(a / factor) + suffixes[k];
            break;
        }
    }
    // Below 1000 no suffix fits. Fifteen digits hide the tiny error that scaling by p can leave.
    if (text.empty()) text = General15(a);
    return n < 0 ? "-" + text : text;
}

double DoubleHelper::ToDouble(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string_view t = text.substr(b, e - b);
    // One leading plus is dropped before parsing, so " +5 " reads as 5.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    double value = 0;
    if (!ParseDouble(t, value))
        throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
    return value;
}

}  // namespace KX
