#include "foundation/float_chars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>  // "{}" is the shortest round-trip form

namespace KX {
namespace {

// v == 0.D * 10^point, D without leading or trailing zeros ("" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// fmt writes the shortest digits either as "123.45" or as "1.2345e+02".
Decimal Decompose(const std::string& text) {
    Decimal d;
    std::string_view s = text;
    if (!s.empty() && s[0] == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    int exponent = 0;
    if (auto e = s.find('e'); e != std::string_view::npos) {
        exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
        s = s.substr(0, e);
    }
    auto dot = s.find('.');
    int intDigits = static_cast<int>(dot == std::string_view::npos ? s.size() : dot);
    for (char c : s)
        if (c != '.') d.digits += c;
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return {d.negative, "", 0};
    d.digits.erase(0, lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.point = intDigits - static_cast<int>(lead) + exponent;
    return d;
}

std::string Scientific(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    if (d.digits.empty()) return out + "0e+00";
    out += d.digits[0];
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    int e = d.point - 1;
    return out + fmt::format("e{}{:02}", e < 0 ? '-' : '+', e < 0 ? -e : e);
}

std::string Fixed(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (n == 0) return out + "0";
    if (d.point <= 0) return out + "0." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
    if (d.point >= n) return out + d.digits + std::string(static_cast<size_t>(d.point - n), '0');
    return out + d.digits.substr(0, static_cast<size_t>(d.point)) + "." + d.digits.substr(static_cast<size_t>(d.point));
}

bool IsWord(std::string_view s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
}

// The decimal grammar of from_chars: digits, one optional point, at least
// one digit, an optional exponent with digits.
bool IsDecimal(std::string_view s) {
    size_t i = 0, digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

std::string ShortestScientific(double v) { return Scientific(Decompose(fmt::format("{}", v))); }
std::string ShortestScientific(float v) { return Scientific(Decompose(fmt::format("{}", v))); }
// Whole numbers past the type's exact integers are written with all their
// exact digits, as to_chars does, not the shortest digits padded with zeros.
std::string ShortestFixed(double v) {
    if (std::abs(v) >= 0x1p53) return fmt::format("{:.0f}", v);
    return Fixed(Decompose(fmt::format("{}", v)));
}
std::string ShortestFixed(float v) {
    if (std::abs(v) >= 0x1p24f) return fmt::format("{:.0f}", v);
    return Fixed(Decompose(fmt::format("{}", v)));
}

std::string Shortest(double v) {
    std::string fixed = ShortestFixed(v), scientific = ShortestScientific(v);
    return scientific.size() < fixed.size() ? scientific : fixed;
}
std::string Shortest(float v) {
    std::string fixed = ShortestFixed(v), scientific = ShortestScientific(v);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

bool ParseDouble(std::string_view text, double& value) {
    std::string_view body = text;
    if (!body.empty() && body[0] == '-') body.remove_prefix(1);
    const bool word = IsWord(body, "inf") || IsWord(body, "infinity") || IsWord(body, "nan");
    if (!word && !IsDecimal(body)) return false;
    // strtod reads the same grammar (in the "C" locale the game keeps) with
    // correct rounding; ERANGE marks overflow, and underflow to zero.
    const std::string copy(text);
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (errno == ERANGE && !word && (parsed == 0 || std::abs(parsed) == HUGE_VAL)) return false;
    value = parsed;
    return true;
}

}  // namespace KX
