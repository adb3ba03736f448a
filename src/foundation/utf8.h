// Minimal UTF-8 decoding and encoding for the text helpers.
#pragma once
#include <string>
#include <string_view>

namespace KX::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[i] and advances i past it. Malformed or
// truncated sequences, overlong forms and surrogates give U+FFFD and advance
// one byte.
char32_t Decode(std::string_view text, size_t& i);
void Append(std::string& out, char32_t c);

}  // namespace KX::utf8
