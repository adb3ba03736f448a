// The save store's encoding: one header line, then the payload bytes.
//
//   "LAUNDRY-SAVE <version> <crc32 of payload, 8 lower-case hex> <payload length>\n" payload
//
// The header is checked against its canonical form byte for byte, and the
// payload against its length and zlib CRC-32, so one flipped byte anywhere, a
// truncated file or an appended tail is refused on decoding.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr int kSaveEnvelopeVersion = 1;

// Thrown by DecodeSaveEnvelope; what() says what is wrong with the text.
class SaveEnvelopeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::uint32_t SaveCrc32(std::string_view bytes);
std::string EncodeSaveEnvelope(std::string_view payload);
// Returns the payload; throws SaveEnvelopeError for anything but an intact envelope.
std::string DecodeSaveEnvelope(std::string_view file);
