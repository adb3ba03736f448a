// Compact number texts with magnitude suffixes: 1234 -> "1.23K",
// 1.5e18 -> "1.5ab". Numbers are first rounded to three significant digits
// (halves to even), then the largest suffix whose factor fits is chosen.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace KX {

class DoubleHelper {
public:
    static constexpr int kSuffixCount = 82;

    static std::string ToString(int n);
    static std::string ToString(float n);
    static std::string ToString(double n);
    // The number in the text; throws std::invalid_argument when it is none.
    static double ToDouble(std::string_view text);

    // K, M, B, T, aa..az, ba..bz, ca..cz; suffix k stands for 10^(3(k+1)).
    static const std::array<std::string, kSuffixCount>& Suffixes();
};

}  // namespace KX
