// A fresh directory under the system's temp folder, removed at the end of the test.
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Gives a test a private directory that exists as long as the object does.
class SaveTempDir {
public:
    SaveTempDir() {
        static std::atomic<int> counter{0};
        // The pid keeps concurrent processes apart and the counter keeps objects within one
        // process apart: pid 412 gives names ending 412_0, then 412_1.
        m_path = std::filesystem::temp_directory_path() /
                 ("laundry_save_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Pids get reused, so a killed run may have left this name behind with files in it.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~SaveTempDir() {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    SaveTempDir(const SaveTempDir&) = delete;
    SaveTempDir& operator=(const SaveTempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string SaveTestReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void SaveTestWriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
