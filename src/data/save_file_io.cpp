/*
 * Replaces, reads and sets aside files through POSIX calls, turning their failures into
 * SaveFileError, except for the directory sync, which only warns. New text goes to a temporary
 * file beside the target and is renamed over it once complete. Descriptors are held by an owning
 * wrapper, so they are closed on the throwing paths too. Writing and reading both check the opened
 * descriptor rather than the path, so the file tested is the file used.
 */
#include "data/save_file_io.h"

#include <fcntl.h>     // open
#include <sys/stat.h>  // fstat
#include <unistd.h>    // write, fsync, close

#include <cerrno>
#include <cstdio>   // rename
#include <cstring>  // strerror
#include <ctime>    // time, gmtime_r, strftime

namespace {

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void Fail(const std::filesystem::path& path, const char* step, int err) {
    throw SaveFileError("cannot " + std::string(step) + " '" + path.string() + "': " + Reason(err));
}

// Owns one descriptor; a negative value means none. Copying is deleted because two owners would
// close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Close and report, since close can be the first to see a write error.
    int Close() {
        const int fd = m_fd;
        // Cleared before closing, so the destructor cannot close the number again after another
        // open has reused it.
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd = -1;
};

void WriteAll(int fd, std::string_view text, const std::filesystem::path& path) {
    // write may accept fewer bytes than asked: if 4096 of 10000 go through, the loop continues
    // with the remaining 5904.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "write", errno);
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const std::function<void(const std::string&)>& warn) {
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Fail(dir, "create directory", ec.value());

    // Kept in the target's directory because rename cannot cross file systems.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    try {
        // Non-blocking and not through a link: a FIFO in the way would hold the open for ever.
        Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0644));
        if (fd.get() < 0) Fail(tmp, "create", errno);
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) Fail(tmp, "stat", errno);
        if (!S_ISREG(st.st_mode)) throw SaveFileError("'" + tmp.string() + "' is not a regular file");
        // Truncation is a separate step, not an open flag, so nothing is cut before the
        // regular-file check.
        if (::ftruncate(fd.get(), 0) != 0) Fail(tmp, "truncate", errno);
        WriteAll(fd.get(), text, tmp);
        // The data must reach the disk before the rename; otherwise a crash could leave the slot's
        // name on an empty or partial file.
        if (::fsync(fd.get()) != 0) Fail(tmp, "sync", errno);
        if (const int err = fd.Close(); err != 0) Fail(tmp, "close", err);
        if (std::rename(tmp.c_str(), path.c_str()) != 0) Fail(path, "replace", errno);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }

    // The rename changes the directory, so it is durable only once the directory is synced too.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0 || ::fsync(dirFd.get()) != 0) {
        if (warn) warn("cannot sync directory '" + dir.string() + "' after replacing '" + path.string() + "': " + Reason(errno));
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Non-blocking, so that a FIFO in the slot's place cannot hold the open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        // Only a missing file counts as no file; other errors, such as denied permission, throw.
        if (errno == ENOENT) return std::nullopt;
        Fail(path, "open", errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail(path, "stat", errno);
    if (!S_ISREG(st.st_mode)) throw SaveFileError("'" + path.string() + "' is not a regular file");
    std::string out;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof(buf));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "read", errno);
        }
        if (n == 0) break;
        // Checked before appending, so out never exceeds maxBytes, while a file of exactly
        // maxBytes passes. Counting the bytes read also covers a file that grows during the loop.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            throw SaveFileError("'" + path.string() + "' is larger than " + std::to_string(maxBytes) + " bytes");
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

std::filesystem::path SetFileAside(const std::filesystem::path& path) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (::gmtime_r(&now, &utc) != nullptr) std::strftime(stamp, sizeof(stamp), "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path.string() + ".unreadable-" + stamp;
    for (int n = 0;; ++n) {
        const std::filesystem::path aside = n == 0 ? base : base + "-" + std::to_string(n);
        // link + unlink rather than rename, so that an earlier file set aside is never replaced.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) Fail(path, "remove", errno);
            return aside;
        }
        // The name is taken: try the suffixes -1, -2 and so on up to -1000, then give up.
        if (errno == EEXIST && n < 1000) continue;
        // Links are not everywhere (some file systems, directories): rename when nothing is in the way.
        std::error_code ec;
        if (errno != EEXIST && !std::filesystem::exists(std::filesystem::symlink_status(aside, ec)) &&
            std::rename(path.c_str(), aside.c_str()) == 0)
            return aside;
        Fail(path, "set aside", errno);
    }
}
