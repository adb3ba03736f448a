/*
 * Formats text and numbers for SVG and picks axis ticks, with rounding done before a value is
 * split or trimmed so that no odd forms such as "-0" or "0:60" come out.
 */
#include "balance/svg.h"

#include <cmath>
#include <cstdio>

namespace svg {

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(v * 10) / 10);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    // -0.04 rounds to "-0.0" and is trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string Clock(double seconds) {
    // Rounded as a whole first: 59.6 becomes 60 and prints as 1:00.
    const long long whole = std::llround(std::max(0.0, seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
    return buf;
}

std::string Amount(double v) {
    const long long n = std::llround(v);
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains, so 12400 splits after
        // the 12.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u2009";
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::vector<double> Ticks(double hi, int count) {
    if (!(hi > 0)) hi = 1;
    const double raw = hi / std::max(1, count);
    const double power = std::pow(10, std::floor(std::log10(raw)));
    double step = power * 10;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) {
            step = m * power;
            break;
        }
    std::vector<double> ticks;
    // The small margin keeps summed rounding error from adding a tick beyond hi.
    for (double t = 0; ticks.empty() || ticks.back() < hi - 1e-9; t += step) ticks.push_back(t);
    return ticks;
}

std::vector<double> TimeTicks(double seconds, int count) {
    double step = 1800;
    for (double m : {60.0, 120.0, 300.0, 600.0, 900.0, 1800.0})
        if (seconds / m <= count) {
            step = m;
            break;
        }
    std::vector<double> ticks;
    for (double t = 0; t <= seconds + 1e-6; t += step) ticks.push_back(t);
    return ticks;
}

}  // namespace svg
