/*
 * Wraps a payload in a one-line text header and unwraps it again, refusing altered text. Header
 * serves both directions: encoding writes its result, and decoding rebuilds it from the parsed
 * numbers to compare with the bytes read. Decoding goes from the header line to the magic, the
 * version, the other fields, the spelling and the length, and computes the checksum last.
 */
#include "data/save_envelope.h"

#include <zlib.h>  // crc32

#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view kMagic = "LAUNDRY-SAVE";

std::string Header(int version, std::uint32_t crc, std::size_t length) {
    // The longest result, with an 11-character version and a 20-digit length, is 55 characters
    // plus the terminator, so it is never cut.
    char buf[96] = {};
    std::snprintf(buf, sizeof(buf), "%s %d %08x %zu\n", kMagic.data(), version, static_cast<unsigned>(crc), length);
    return buf;
}

// Reads an unsigned decimal or hex field up to the next space or the end.
template <typename T>
bool ReadField(std::string_view& rest, int base, T& out) {
    const auto end = rest.find(' ');
    const std::string_view field = rest.substr(0, end);
    if (field.empty()) return false;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), out, base);
    // The second test refuses a field that is only partly a number: "12x" parses as 12 but stops
    // at the x.
    if (ec != std::errc() || ptr != field.data() + field.size()) return false;
    // A trailing space leaves rest empty just as the end of the line does; the canonical
    // comparison in DecodeSaveEnvelope tells them apart.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return true;
}

}  // namespace

std::uint32_t SaveCrc32(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as uInt; feed large inputs in pieces.
    while (!bytes.empty()) {
        const std::size_t n = bytes.size() > (1u << 30) ? (1u << 30) : bytes.size();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
        bytes.remove_prefix(n);
    }
    return static_cast<std::uint32_t>(crc);
}

std::string EncodeSaveEnvelope(std::string_view payload) {
    std::string out = Header(kSaveEnvelopeVersion, SaveCrc32(payload), payload.size());
    out.append(payload);
    return out;
}

std::string DecodeSaveEnvelope(std::string_view file) {
    if (file.empty()) throw SaveEnvelopeError("save file is empty");
    const auto newline = file.find('\n');
    if (newline == std::string_view::npos || newline > 64)
        throw SaveEnvelopeError("save file has no header line (not a save file or damaged)");
    // header keeps the newline because Header writes one too; rest drops it for the field parsing.
    const std::string_view header = file.substr(0, newline + 1);
    std::string_view rest = header.substr(0, newline);

    // substr clamps to what is there, so a line shorter than the magic compares unequal instead of
    // throwing std::out_of_range.
    if (rest.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ")
        throw SaveEnvelopeError("save file header does not start with \"LAUNDRY-SAVE\"");
    rest.remove_prefix(kMagic.size() + 1);

    int version = 0;
    std::uint32_t crc = 0;
    std::size_t length = 0;
    if (!ReadField(rest, 10, version)) throw SaveEnvelopeError("save file header has a damaged version");
    // Tested before the other fields are read, so a file of another version is reported as that
    // and not as damaged.
    if (version != kSaveEnvelopeVersion)
        throw SaveEnvelopeError("save file format version " + std::to_string(version) + " is not supported (expected " +
                                std::to_string(kSaveEnvelopeVersion) + ")");
    if (!ReadField(rest, 16, crc) || !ReadField(rest, 10, length) || !rest.empty())
        throw SaveEnvelopeError("save file header is damaged");
    // Only the canonical spelling is ours: catches flips that parse to the same numbers (case, leading zeros).
    if (Header(version, crc, length) != header) throw SaveEnvelopeError("save file header is damaged");

    const std::string_view payload = file.substr(newline + 1);
    if (payload.size() != length)
        throw SaveEnvelopeError("save file is " + std::string(payload.size() < length ? "truncated" : "too long") +
                                ": header says " + std::to_string(length) + " bytes of data, found " +
                                std::to_string(payload.size()));
    if (SaveCrc32(payload) != crc) throw SaveEnvelopeError("save file is damaged: checksum mismatch");
    return std::string(payload);
}
