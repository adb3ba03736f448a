/*
 * Independent helpers for files and texts. The file functions treat a missing path as an ordinary
 * case and answer quietly; MD5Hash and DeleteFile report real failures through Debugger. The text
 * readers decode UTF-8 one code point at a time and stop at the first NUL.
 */
#include "foundation/file_helper.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "foundation/debugger.h"
#include "foundation/md5.h"
#include "foundation/utf8.h"

namespace KX {

std::string FileHelper::MD5Hash(const std::string& path) {
    std::error_code ec;
    // The error_code form makes a failed lookup count as "not a file" instead of throwing.
    // Directories are turned away here too.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return {};
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + path);
        Md5 md5;
        std::vector<char> buf(64 * 1024);
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            // The last read usually comes up short and sets the stream's fail state, yet its bytes
            // count: 100 KiB arrives as 64 and then 36.
            std::streamsize got = in.gcount();
            if (got > 0) md5.Update(buf.data(), static_cast<size_t>(got));
        }
        // End of file also ends the loop, so only bad() tells a real read error apart.
        if (in.bad()) throw std::runtime_error("read error in " + path);
        const auto digest = md5.Finish();
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        out.reserve(digest.size() * 2);
        for (uint8_t byte : digest) {
            // High half first: 0xA5 becomes "A5".
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
        return out;
    } catch (const std::exception& e) {
        Debugger::LogError("File is Error: {0} {1}", path, Debugger::ExceptionFullText(e));
        return {};
    }
}

std::string FileHelper::TdrBytesToString(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        // Decode moves i past the sequence it read; the loop has no other step.
        char32_t c = utf8::Decode(raw, i);
        if (c == 0) break;
        if (!IsEmoji(c)) utf8::Append(out, c);
    }
    return out;
}

void FileHelper::StringToTdrBytes(std::span<std::uint8_t> bytes, std::string_view text) {
    if (bytes.data() == nullptr) return;
    // Checked before copying, so a buffer that is too small is left untouched.
    if (text.size() > bytes.size())
        throw std::length_error("buffer of " + std::to_string(bytes.size()) + " bytes is too small for " +
                                std::to_string(text.size()));
    // No terminator is written and the bytes behind the text keep their values. The caller must
    // clear the buffer if TdrBytesToString is to stop at the end of a shorter text.
    std::copy(text.begin(), text.end(), bytes.begin());
}

int FileHelper::GetStringVisualLength(std::string_view text) {
    int length = 0;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = utf8::Decode(text, i);
        if (c == 0) break;
        // "aé中" counts 1 + 1 + 2 = 4.
        if (c < 0x100) length += 1;
        else if (c < 0x10000) length += 2;
        else length += 4;  // a surrogate pair
    }
    return length;
}

long long FileHelper::GetFileSize(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return 0;
    auto size = std::filesystem::file_size(path, ec);
    // The file can vanish between the check and this query; that also gives 0.
    return ec ? 0 : static_cast<long long>(size);
}

void FileHelper::DeleteFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    // remove returns false without an error when the file is already gone, which is logged as a
    // failure too.
    if (!std::filesystem::remove(path, ec) || ec) {
        Debugger::LogError("[Korvo] DeleteFile failed: {0} {1}", path, ec.message());
        return;
    }
    Debugger::LogDebug("[Korvo] 删除文件:{0}", path);
}

std::string FileHelper::GetOrdinalStr(int n) {
    if (n == 0) return "0";
    const char* suffix = "th";
    // The remainder keeps the sign of n, so a negative number matches no case and takes "th".
    switch (n % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
    }
    return std::to_string(n) + suffix;
}

}  // namespace KX
