// File operations of the save store. A slot is replaced, never rewritten in
// place: the text goes to "<slot>.tmp", is synced, renamed over the slot and the
// directory is synced, so a crash at any point leaves either the old or the new
// slot whole.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Thrown by the functions below; what() names the file, the step and the system's reason.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Larger files are refused instead of read: a slot holds a few kilobytes.
inline constexpr std::size_t kSaveFileMaxBytes = 16u * 1024u * 1024u;

// Replaces the file at path with text (creating its directory if needed). Throws
// SaveFileError when the new text could not be put in place; the old file then
// stays as it was. A failure to sync the directory after the rename does not
// throw (the new file is in place) but is passed to warn, when given.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const std::function<void(const std::string&)>& warn = {});

// The whole file, or nothing when it does not exist. Throws SaveFileError when it
// exists but cannot be read, is not a regular file (a FIFO never blocks the
// read), or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kSaveFileMaxBytes);

// Moves the file at path out of the way to "<path>.unreadable-<UTC time>" (with
// "-N" added when that name is taken; nothing set aside earlier is replaced) and
// returns the new path. Throws SaveFileError when it could not be moved.
std::filesystem::path SetFileAside(const std::filesystem::path& path);
