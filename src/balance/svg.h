// Small helpers for drawing charts as SVG text: escaping, number and time
// formats, linear scales and round tick values.
#pragma once
#include <string>
#include <vector>

namespace svg {

// Text safe inside an element or a double-quoted attribute.
std::string Escape(const std::string& text);
// A coordinate: at most one decimal, no trailing zeros.
std::string Num(double v);
// Simulated seconds as minutes:seconds ("12:05").
std::string Clock(double seconds);
// A whole amount with thin thousands separators ("12 400").
std::string Amount(double v);

struct Scale {
    double d0 = 0, d1 = 1;  // domain
    double r0 = 0, r1 = 1;  // range (pixels)
    double operator()(double v) const { return d1 == d0 ? r0 : r0 + (v - d0) / (d1 - d0) * (r1 - r0); }
};

// About `count` round values covering [0, hi] (1, 2 or 5 times a power of ten apart); the last is at least hi.
std::vector<double> Ticks(double hi, int count);
// Ticks of simulated time every 1, 2, 5, 10, 15 or 30 minutes.
std::vector<double> TimeTicks(double seconds, int count);

}  // namespace svg
