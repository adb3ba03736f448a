// The room order of the source tree (DESIGN.md section 3), read from every
// #include in src/: a file includes only its own room and the rooms before
// it, rooms on one line including each other. The exceptions the game itself
// asks for are listed here and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom up. `balance` is a tool room beside the simulator.
const std::vector<std::vector<std::string>> kRoomOrder = {
    {"platform"}, {"foundation"}, {"data", "flow", "services"},
    {"floor"},    {"player"},     {"customers"},
    {"factory"},  {"upgrades"},   {"staff"},
    {"feel", "debug"},            {"sim", "balance"},
};

// Arrows against the order that the game's own design asks for: the
// including file (under src/), the included file, and why. Keep it short.
//
// Names without includes are not arrows and are not checked here; the ones
// the game asks for are: GameManager's slots WorkerManager, CounterManager and
// CustomerProducer (the rooms above fill them, floor/game_manager.h), and
// ProducerManager's lists of the customer and factory producers
// (floor/producer_manager.h), both declared by name only.
struct Arrow {
    const char* from;
    const char* to;
    const char* why;
};
const std::vector<Arrow> kArrowsTheGameAsks = {};

std::map<std::string, int> RoomLevels() {
    std::map<std::string, int> level;
    for (size_t i = 0; i < kRoomOrder.size(); ++i)
        for (const std::string& room : kRoomOrder[i]) level[room] = static_cast<int>(i);
    return level;
}

fs::path SourceRoot() { return fs::path(LAUNDRY_TEST_SOURCE_DIR) / "src"; }

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;
};

std::vector<Include> EveryInclude() {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot())) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, kInclude))
                out.push_back({fs::relative(entry.path(), SourceRoot()).generic_string(), n, m[1]});
        }
    }
    return out;
}

std::string RoomOf(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool Listed(const Include& inc) {
    for (const Arrow& a : kArrowsTheGameAsks)
        if (inc.file == a.from && inc.target == a.to) return true;
    return false;
}

TEST(Layers, EveryIncludeFollowsTheRoomOrder) {
    const std::map<std::string, int> level = RoomLevels();
    const std::vector<Include> includes = EveryInclude();
    ASSERT_GT(includes.size(), 1000u) << "read the tree at " << SourceRoot();
    std::set<std::pair<std::string, std::string>> used;
    for (const Include& inc : includes) {
        const auto from = level.find(RoomOf(inc.file));
        const auto to = level.find(RoomOf(inc.target));
        if (from == level.end() || to == level.end() || to->second <= from->second) continue;
        if (Listed(inc)) {
            used.insert({inc.file, inc.target});
            continue;
        }
        ADD_FAILURE() << "src/" << inc.file << ":" << inc.line << " includes \"" << inc.target << "\": room "
                      << to->first << " is above " << from->first
                      << " (move the code down, or let the upper room register itself with the lower one)";
    }
    for (const Arrow& a : kArrowsTheGameAsks)
        EXPECT_TRUE(used.count({a.from, a.to})) << "the listed arrow " << a.from << " -> " << a.to
                                                 << " no longer exists: take it off the list";
}

TEST(Layers, EveryFolderOfSrcIsARoomInTheOrder) {
    const std::map<std::string, int> level = RoomLevels();
    for (const auto& entry : fs::directory_iterator(SourceRoot()))
        if (entry.is_directory())
            EXPECT_TRUE(level.count(entry.path().filename().string()))
                << "src/" << entry.path().filename().string() << " has no place in the room order";
}

}  // namespace
