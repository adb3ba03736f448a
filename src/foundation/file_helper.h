// Small file and text utilities: MD5 of a file, fixed-size UTF-8 byte fields,
// the visual width of a text, file size and deletion, ordinal numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace KX {

class FileHelper {
public:
    // 32 upper-case hex digits of the file's MD5; "" if it does not exist or
    // cannot be read (the latter logs "File is Error: {0} {1}").
    static std::string MD5Hash(const std::string& path);

    // UTF-8 bytes to text: cut at the first NUL, emoji U+1F300..U+1F6FF removed,
    // invalid sequences replaced by U+FFFD.
    static std::string TdrBytesToString(std::span<const std::uint8_t> bytes);
    // Writes the text's UTF-8 bytes at the start of the buffer; no buffer
    // (null data) does nothing; a buffer too small throws std::length_error.
    static void StringToTdrBytes(std::span<std::uint8_t> bytes, std::string_view text);

    // Width up to the first NUL: 1 per UTF-16 unit below U+0100, 2 per other
    // unit (so a character outside the basic plane counts 4).
    static int GetStringVisualLength(std::string_view text);

    static long long GetFileSize(const std::string& path);  // 0 if missing
    // Deletes an existing file and logs "[Korvo] 删除文件:{0}" at debug level.
    static void DeleteFile(const std::string& path);

    // "0" for 0, else n and st/nd/rd/th by n % 10 alone (11st, 112nd, -1th).
    static std::string GetOrdinalStr(int n);

    // Is the code point one of the removed emoji?
    static bool IsEmoji(char32_t c) { return c >= 0x1F300 && c <= 0x1F6FF; }
};

}  // namespace KX
