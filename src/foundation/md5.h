// MD5 (RFC 1321), streaming: Update with the bytes in any pieces, then
// Finish once for the 16-byte digest. Ours rather than a crypto library's,
// so every platform (the browser included) has the same one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace KX {

class Md5 {
public:
    void Update(const void* data, std::size_t size);
    std::array<uint8_t, 16> Finish();

private:
    void Block(const uint8_t* block);
    uint32_t state_[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    uint64_t length_ = 0;   // bytes so far
    uint8_t pending_[64] = {};
    std::size_t pendingSize_ = 0;
};

}  // namespace KX
