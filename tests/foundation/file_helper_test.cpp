/*
 * Covers text helpers that work on UTF-8 bytes in fixed buffers, and file helpers for hashing,
 * size and deletion. The text tests are free of state, while the file tests run on a fixture that
 * gives each test an empty directory and points the log there, so that the number of logged lines
 * can be checked exactly.
 */
#include "foundation/file_helper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "log_test_dir.h"

namespace {

using KX::FileHelper;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(FileHelper, OrdinalsUseTheLastDigitOnly) {
    struct Case {
        int n;
        const char* want;
    };
    // Zero gets no suffix, and 112 follows its last digit 2. Negative numbers take "th" whatever
    // the digit; in C++ -12 % 10 is -2, not 2.
    const Case cases[] = {{0, "0"},     {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},  {11, "11st"},
                          {12, "12nd"}, {13, "13rd"}, {21, "21st"}, {112, "112nd"}, {-1, "-1th"}, {-12, "-12th"}};
    for (const auto& c : cases) EXPECT_EQ(FileHelper::GetOrdinalStr(c.n), c.want);
}

TEST(FileHelper, VisualLength) {
    EXPECT_EQ(FileHelper::GetStringVisualLength(""), 0);
    // Three narrow letters count 1 each and two wide characters 2 each: 3 + 4 = 7.
    EXPECT_EQ(FileHelper::GetStringVisualLength("ab洗c衣"), 7);
    EXPECT_EQ(FileHelper::GetStringVisualLength("é"), 1);  // U+00E9 is below U+0100
    // The explicit length 5 keeps the NUL inside the view; counting must then stop there by
    // itself.
    EXPECT_EQ(FileHelper::GetStringVisualLength(std::string_view("ab\0cd", 5)), 2);
    EXPECT_EQ(FileHelper::GetStringVisualLength("😀"), 4);  // two UTF-16 units
}

TEST(FileHelper, TdrBytesToString) {
    EXPECT_EQ(FileHelper::TdrBytesToString({}), "");
    auto withNul = Bytes(std::string_view("ab\0cd", 5));
    EXPECT_EQ(FileHelper::TdrBytesToString(withNul), "ab");
    auto emoji = Bytes("a🌀b🐀c🙏d🚀e🛿f🌿");  // U+1F300, 1F400, 1F64F, 1F680, 1F6FF, 1F33F
    EXPECT_EQ(FileHelper::TdrBytesToString(emoji), "abcdef");
    auto outside = Bytes("x🤖y✨");  // U+1F916 and U+2728 stay
    EXPECT_EQ(FileHelper::TdrBytesToString(outside), "x🤖y✨");
    auto chinese = Bytes("洗衣");
    EXPECT_EQ(FileHelper::TdrBytesToString(chinese), "洗衣");
    // 0xE6 opens a three-byte sequence that 'b' cannot continue, so it alone becomes U+FFFD and
    // 'b' survives.
    std::vector<std::uint8_t> broken = {'a', 0xE6, 'b', 0xFF};
    // The literal is split because "\xBDb" would read b as another hex digit.
    EXPECT_EQ(FileHelper::TdrBytesToString(broken), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(FileHelper, StringToTdrBytes) {
    // The 0xAA filling shows that bytes after the text keep their old value: no terminator and no
    // clearing.
    std::vector<std::uint8_t> buf(8, 0xAA);
    FileHelper::StringToTdrBytes(buf, "洗a");
    EXPECT_EQ(buf, (std::vector<std::uint8_t>{0xE6, 0xB4, 0x97, 'a', 0xAA, 0xAA, 0xAA, 0xAA}));
    std::vector<std::uint8_t> small(3, 0);
    EXPECT_THROW(FileHelper::StringToTdrBytes(small, "abcd"), std::length_error);
    // An empty buffer is accepted silently, unlike one that is merely too small.
    EXPECT_NO_THROW(FileHelper::StringToTdrBytes({}, "abcd"));
}

using FileHelperFiles = DebugLogTest;

TEST_F(FileHelperFiles, MD5OfFilesAndMissingFiles) {
    auto write = [&](const char* name, std::string_view content) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is handed to the hash.
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    };
    EXPECT_EQ(FileHelper::MD5Hash(write("empty", "")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(FileHelper::MD5Hash(write("abc", "abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(FileHelper::MD5Hash((dir / "missing").string()), "");
    EXPECT_EQ(FileHelper::MD5Hash(dir.string()), "") << "a directory is not a file";
}

TEST_F(FileHelperFiles, SizeAndDelete) {
    std::string path = (dir / "slot").string();
    std::ofstream(path, std::ios::binary) << "12345";
    EXPECT_EQ(FileHelper::GetFileSize(path), 5);
    EXPECT_EQ(FileHelper::GetFileSize((dir / "none").string()), 0);

    FileHelper::DeleteFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    auto lines = MessageLines();
    // An assertion, since the next line indexes lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("]: [Korvo] 删除文件:" + path), std::string::npos) << lines[0];

    FileHelper::DeleteFile(path);  // gone: nothing, no line
    FileHelper::DeleteFile("");
    EXPECT_EQ(MessageLines().size(), 1u);
}

}  // namespace
