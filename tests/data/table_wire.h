// Hand-made protocol-buffers bytes for the table tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace table_wire {

inline std::string Varint(uint64_t v) {
    std::string out;
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
    return out;
}
inline std::string Tag(uint32_t number, uint32_t wireType) { return Varint((uint64_t(number) << 3) | wireType); }
// int32 field the standard way: negative numbers sign-extended to 64 bits.
inline std::string Int(uint32_t number, int32_t v) { return Tag(number, 0) + Varint(uint64_t(int64_t(v))); }
inline std::string Bytes(uint32_t number, const std::string& payload) {
    return Tag(number, 2) + Varint(payload.size()) + payload;
}
inline std::string Fixed32(float f) {
    std::string out(4, '\0');
    std::memcpy(out.data(), &f, 4);  // little-endian host
    return out;
}
inline std::string Float(uint32_t number, float f) { return Tag(number, 5) + Fixed32(f); }
inline std::string Entry(int32_t key, const std::string& row) { return Bytes(1, Int(1, key) + Bytes(2, row)); }

}  // namespace table_wire
