/*
 * Checks that a file is replaced as a whole, with a neighbour named .tmp that must be gone
 * afterwards, and that reading tells absent, unreadable and oversized files apart. After a failed
 * write the old content must still be there.
 */
#include "data/save_file_io.h"

#include <gtest/gtest.h>

#include "save_temp_dir.h"

namespace {

TEST(SaveFileIo, WritesReadsAndReplaces) {
    SaveTempDir dir;
    const auto path = dir / "slot";
    // A missing file is an empty optional, not an error, while the empty file written below reads
    // back as a value of length zero.
    EXPECT_FALSE(ReadWholeFile(path).has_value());
    WriteFileAtomically(path, "first");
    WriteFileAtomically(path, "second, longer");
    EXPECT_EQ(ReadWholeFile(path).value(), "second, longer");
    WriteFileAtomically(path, "");
    EXPECT_EQ(ReadWholeFile(path).value(), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "slot.tmp"));
}

TEST(SaveFileIo, CreatesMissingDirectory) {
    SaveTempDir dir;
    const auto path = dir.path() / "a" / "b" / "slot";
    WriteFileAtomically(path, "x");
    EXPECT_EQ(SaveTestReadFile(path), "x");
}

// A slot that cannot be replaced (here a directory in its place) throws and
// leaves what was there, and no temporary file behind.
TEST(SaveFileIo, FailedReplaceLeavesOldAndNoTemp) {
    SaveTempDir dir;
    const auto path = dir / "slot";
    std::filesystem::create_directory(path);
    // The file inside keeps the directory non-empty and shows afterwards that nothing was cleared
    // away to make room.
    SaveTestWriteFile(path / "inside", "kept");
    try {
        WriteFileAtomically(path, "new");
        ADD_FAILURE() << "replaced a directory";
    } catch (const SaveFileError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot replace '" + path.string() + "'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(SaveTestReadFile(path / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "slot.tmp"));
}

TEST(SaveFileIo, StaleTempFromACrashIsOverwritten) {
    SaveTempDir dir;
    SaveTestWriteFile(dir / "slot.tmp", "half a record from a killed process");
    WriteFileAtomically(dir / "slot", "whole");
    EXPECT_EQ(SaveTestReadFile(dir / "slot"), "whole");
    EXPECT_FALSE(std::filesystem::exists(dir / "slot.tmp"));
}

TEST(SaveFileIo, UnreadableOrOversizedFileThrows) {
    SaveTempDir dir;
    std::filesystem::create_directory(dir / "dir_slot");
    EXPECT_THROW(ReadWholeFile(dir / "dir_slot"), SaveFileError);
    SaveTestWriteFile(dir / "big", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes against a limit of 99 throw, against 100 they are read.
    EXPECT_THROW(ReadWholeFile(dir / "big", 99), SaveFileError);
    EXPECT_EQ(ReadWholeFile(dir / "big", 100).value().size(), 100u);
}

}  // namespace
