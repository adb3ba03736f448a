/*
 * FormatComposite walks the format text once, copying literal characters and breaking each item
 * into an argument index, an alignment and a spec. The argument then renders itself through the
 * header's Render, which comes back here to Signed, Unsigned or Floating for numbers. Those three
 * handle the D, X, F and N specs themselves and pass other specs to fmt. Alignment is applied
 * last, to the finished text, so it works alike for every argument type. No state is kept between
 * calls.
 */
#include "foundation/composite_format.h"

#include <cmath>
#include <cstdlib>

#include "foundation/float_chars.h"

namespace KX {
namespace format_detail {
namespace {

// "D2" -> ('D', 2); "X" -> ('X', -1). Returns false for anything longer.
bool SplitStandardSpec(std::string_view spec, char& letter, int& digits) {
    // One letter and at most two digits fit: "D10" gives 10, while "D100" is refused and goes to
    // fmt. The letter itself is not checked, so ">8" also splits; callers that don't know the
    // letter fall through to ViaFmt.
    if (spec.empty() || spec.size() > 3) return false;
    letter = spec[0];
    digits = -1;
    if (spec.size() == 1) return true;
    int n = 0;
    for (char c : spec.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    digits = n;
    return true;
}

template <class V>
std::string ViaFmt(V v, std::string_view spec) {
    // fmt's own error is turned into FormatError, so a caller such as Debugger::Compose has a
    // single type to catch for bad formats and bad specs.
    try {
        return fmt::format(fmt::runtime("{:" + std::string(spec) + "}"), v);
    } catch (const fmt::format_error& e) {
        throw FormatError("bad format spec \"" + std::string(spec) + "\": " + e.what());
    }
}

std::string ZeroPad(std::string digits, int width) {
    // A width of -1 (no digits in the spec) or 0 adds nothing. The comparison comes first because
    // the subtraction is unsigned and would wrap for a longer text; "7" at width 3 gets two zeros
    // and becomes "007".
    if (width > 0 && static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Sign and magnitude arrive separately so that zero padding counts digits only: -5 with "D3"
// becomes "-005".
std::string FormatUnsignedMagnitude(unsigned long long mag, bool negative, std::string_view spec) {
    char letter = 0;
    int digits = -1;
    if (spec.empty()) return (negative ? "-" : "") + std::to_string(mag);
    if (SplitStandardSpec(spec, letter, digits)) {
        if (letter == 'D' || letter == 'd') return (negative ? "-" : "") + ZeroPad(std::to_string(mag), digits);
        if ((letter == 'X' || letter == 'x') && !negative)
            return ZeroPad(letter == 'X' ? fmt::format("{:X}", mag) : fmt::format("{:x}", mag), digits);
        // Fixed specs on an integer go through double, so magnitudes above 2^53 can lose their
        // lowest digits.
        if (letter == 'F' || letter == 'f' || letter == 'N' || letter == 'n')
            return Floating(negative ? -static_cast<double>(mag) : static_cast<double>(mag), false, spec);
    }
    if (negative) return ViaFmt(-static_cast<long long>(mag), spec);
    return ViaFmt(mag, spec);
}

// Shortest round-trip digits, in fixed notation unless the exponent is -5 or
// below or reaches the type's precision (15 for double, 7 for float), then as
// "1.5E+20".
template <class F>
std::string Shortest(F v, int precision) {
    // NaN and the infinities are answered first, because the code below needs a text with an
    // exponent, which only finite values have.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-∞" : "∞";
    std::string s = ShortestScientific(v);
    auto e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    // 0.0001 has exponent -4 and stays in fixed notation, while 0.00001 has -5 and becomes
    // "1E-05", the exponent being padded to two digits.
    if (v != 0 && (exponent < -4 || exponent >= precision)) {
        std::string mantissa = s.substr(0, e);
        int absExp = exponent < 0 ? -exponent : exponent;
        return mantissa + "E" + (exponent < 0 ? "-" : "+") + ZeroPad(std::to_string(absExp), 2);
    }
    return ShortestFixed(v);
}

}  // namespace

std::string Signed(long long v, std::string_view spec) {
    bool negative = v < 0;
    // The negation is done on the unsigned value because the lowest long long has no positive
    // counterpart: -2^63 becomes the magnitude 2^63 without signed overflow.
    unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return FormatUnsignedMagnitude(mag, negative, spec);
}

std::string Unsigned(unsigned long long v, std::string_view spec) { return FormatUnsignedMagnitude(v, false, spec); }

std::string Floating(double v, bool single, std::string_view spec) {
    // A float is narrowed back before its digits are chosen. Widened to double, 0.1f would read
    // 0.10000000149011612; as a float it reads "0.1".
    if (spec.empty()) return single ? Shortest(static_cast<float>(v), 7) : Shortest(v, 15);
    char letter = 0;
    int digits = -1;
    if (SplitStandardSpec(spec, letter, digits)) {
        // -1 means that no count was given and selects two decimals; an explicit "F0" stays 0 and
        // writes none.
        if (letter == 'F' || letter == 'f') return fmt::format("{:.{}f}", v, digits < 0 ? 2 : digits);
        // The L flag makes fmt take the digit grouping and the decimal point from the global
        // locale.
        if (letter == 'N' || letter == 'n') return fmt::format("{:.{}Lf}", v, digits < 0 ? 2 : digits);
    }
    return ViaFmt(v, spec);
}

}  // namespace format_detail

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        char c = format[i];
        // The item parser below consumes its own closing brace, so a '}' met here is literal text
        // and must be doubled.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError("unmatched '}' in format \"" + std::string(format) + "\"");
        }
        // Copying byte by byte keeps UTF-8 text intact, since no byte of a multi-byte character
        // equals a brace.
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:spec]}
        size_t j = i + 1;
        size_t index = 0;
        // Serves as the validity flag of the whole item: it is cleared again when a comma has no
        // number after it, so "{0,}" is rejected below.
        bool anyDigit = false;
        while (j < n && format[j] >= '0' && format[j] <= '9') {
            index = index * 10 + static_cast<size_t>(format[j] - '0');
            anyDigit = true;
            // Stops before the index can overflow. j still points at a digit, so the check for '}'
            // reports the item as malformed.
            if (index > 1000000) break;
            ++j;
        }
        while (j < n && format[j] == ' ') ++j;
        int alignment = 0;
        if (anyDigit && j < n && format[j] == ',') {
            ++j;
            while (j < n && format[j] == ' ') ++j;
            bool left = j < n && format[j] == '-';
            if (left) ++j;
            bool alignDigit = false;
            // The bound keeps the value within an int; digits left over after it make the item
            // malformed.
            while (j < n && format[j] >= '0' && format[j] <= '9' && alignment < 100000) {
                alignment = alignment * 10 + (format[j] - '0');
                alignDigit = true;
                ++j;
            }
            if (!alignDigit) anyDigit = false;
            if (left) alignment = -alignment;
            while (j < n && format[j] == ' ') ++j;
        }
        std::string_view spec;
        if (anyDigit && j < n && format[j] == ':') {
            // Either brace ends the spec, and a '{' then fails the check for '}', so items cannot
            // be nested. "{0:}" gives an empty spec, the same as "{0}".
            size_t start = ++j;
            while (j < n && format[j] != '}' && format[j] != '{') ++j;
            spec = format.substr(start, j - start);
        }
        if (!anyDigit || j >= n || format[j] != '}')
            throw FormatError("malformed format item in \"" + std::string(format) + "\"");
        if (index >= args.size())
            throw FormatError("format \"" + std::string(format) + "\" refers to argument " + std::to_string(index) +
                              " of " + std::to_string(args.size()));
        std::string text = args[index].Text(spec);
        // The width counts bytes, not characters. For "ab", alignment 5 puts three spaces in front
        // and -5 puts them behind.
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        if (text.size() < width) {
            if (alignment > 0) out.append(width - text.size(), ' ');
            out += text;
            if (alignment < 0) out.append(width - text.size(), ' ');
        } else {
            // A text that is already wide enough is written whole, never cut.
            out += text;
        }
        i = j + 1;
    }
    return out;
}

}  // namespace KX
