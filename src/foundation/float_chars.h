// Shortest round-trip text of floating-point numbers, and the strict parse
// back: what std::to_chars / std::from_chars give, for standard libraries
// that lack their floating-point forms (libc++ 13, the web build's).
//
//   ShortestScientific(1500.0) == "1.5e+03"    ShortestFixed(1.5e-3) == "0.0015"
//   Shortest(1e20) == "1e+20"                  Shortest(59.5f) == "59.5"
//
// Finite values only (callers spell NaN and infinity their own way). Whole
// numbers past 2^53 (2^24 for float) come out with all their exact digits.
#pragma once
#include <string>
#include <string_view>

namespace KX {

// The shorter of the two (fixed on a tie): what plain std::to_chars(first, last, v) writes.
std::string Shortest(double v);
std::string Shortest(float v);
std::string ShortestScientific(double v);
std::string ShortestScientific(float v);
std::string ShortestFixed(double v);
std::string ShortestFixed(float v);

// The whole of `text` as a decimal number: an optional '-', digits with an
// optional point and exponent, or inf / infinity / nan in any case. No
// spaces, no '+', no hexadecimal. False (value untouched) for anything else
// and for numbers out of the double range.
bool ParseDouble(std::string_view text, double& value);

}  // namespace KX
