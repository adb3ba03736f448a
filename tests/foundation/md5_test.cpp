// MD5: the RFC 1321 test suite, and the same digest however the bytes are split.
#include "foundation/md5.h"

#include <gtest/gtest.h>

#include <string>

using KX::Md5;

namespace {

std::string Hex(const std::array<uint8_t, 16>& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Digest(const std::string& text) {
    Md5 md5;
    md5.Update(text.data(), text.size());
    return Hex(md5.Finish());
}

}  // namespace

TEST(Md5, RfcTestSuite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Digest(text), digest) << '"' << text << '"';
}

// Lengths around the padding's edges (55/56 bytes leave no room for the
// length, 64 fills a block) and every split point give the one-piece digest.
TEST(Md5, SplitInputGivesTheSameDigest) {
    EXPECT_EQ(Digest(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text += static_cast<char>('!' + (i * 7) % 90);
        const std::string whole = Digest(text);
        for (size_t cut = 0; cut <= length; ++cut) {
            Md5 md5;
            md5.Update(text.data(), cut);
            md5.Update(text.data() + cut, length - cut);
            ASSERT_EQ(Hex(md5.Finish()), whole) << "length " << length << " cut at " << cut;
        }
    }
}
