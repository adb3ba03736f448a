// Linked into every test program. Before any test runs, the process gets a
// data directory of its own through XDG_DATA_HOME, which every child it starts
// (laundry-sim, the game, the fresh copies of IN_FRESH_PROCESS) inherits: no
// test reads, writes or truncates the player's ~/.local/share/laundry-shop,
// even one that logs before it sets a directory. Removed when the process
// that made it ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kOwnedVar = "LAUNDRY_TEST_DATA_HOME";

class PrivateDataDir {
public:
    PrivateDataDir() {
        if (const char* inherited = std::getenv(kOwnedVar); inherited && *inherited) {
            ::setenv("XDG_DATA_HOME", inherited, 1);  // a child: share the parent's, leave it to the parent
            return;
        }
        std::string dir = (std::filesystem::temp_directory_path() / "laundry_test_data_XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) {
            std::perror("test data directory: mkdtemp");
            std::abort();  // better no test than one that writes into the player's data
        }
        m_dir = dir;
        m_owner = ::getpid();
        ::setenv(kOwnedVar, dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~PrivateDataDir() {
        if (m_dir.empty() || ::getpid() != m_owner) return;
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::string m_dir;
    pid_t m_owner = 0;
};

const PrivateDataDir g_privateDataDir;

}  // namespace
