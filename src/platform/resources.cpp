/*
 * Maps resource names to files under one root folder and reads them whole. The root lives in a
 * function-local static, found on first use or set by SetRoot, and the loads and Exists go through
 * PathOf, which turns away names that would climb out of it. Failure is an empty optional, so
 * callers can tell a missing file from an empty one.
 */
#include "platform/resources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::Resources {
namespace fs = std::filesystem;
namespace {
std::string& RootRef() {
    static std::string root;
    return root;
}
std::string FindDefaultRoot() {
    // assets/ beside the program, else the build tree's copy. (Under node,
    // /proc/self/exe is node itself: the web tools use the build tree's.)
#ifndef __EMSCRIPTEN__
    char buf[4096];
    // readlink writes no terminating zero, so one byte of buf is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        fs::path dir = fs::path(buf).parent_path();
        // A candidate counts only if it holds scenes or Data, so an unrelated assets folder is
        // passed over.
        for (fs::path p : {dir / "assets", dir.parent_path() / "assets", dir / "../share/laundry-shop/assets"})
            if (fs::is_directory(p / "scenes") || fs::is_directory(p / "Data")) return fs::weakly_canonical(p).string();
    }
#endif
#ifdef LAUNDRY_ASSETS_DIR
    return LAUNDRY_ASSETS_DIR;
#else
    return "assets";
#endif
}
}  // namespace

std::string Root() {
    // Searched once and kept; after SetRoot with an empty string the next call searches again.
    if (RootRef().empty()) RootRef() = FindDefaultRoot();
    return RootRef();
}

void SetRoot(const std::string& root) { RootRef() = root; }

std::optional<std::string> PathOf(std::string_view path) {
    fs::path p{std::string(path)};
    if (p.is_absolute()) return std::nullopt;
    // Compared part by part: "a/../b" is refused, while a file named "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    return (fs::path(Root()) / p).string();
}

std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) {
    auto full = PathOf(path);
    if (!full) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> LoadText(std::string_view path) {
    auto full = PathOf(path);
    if (!full) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool Exists(std::string_view path) {
    auto full = PathOf(path);
    return full && fs::is_regular_file(*full);
}

}  // namespace engine::Resources
