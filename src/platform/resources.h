// Packaged resources: files under the assets folder beside the program
// (or the build tree's copy, or one set by tests).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace Resources {
// "Data/LEVEL" -> the bytes of <root>/Data/LEVEL, or nothing.
std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
std::optional<std::string> LoadText(std::string_view path);
bool Exists(std::string_view path);
std::string Root();
void SetRoot(const std::string& root);
// Full file path for a resource path (no check that it exists). Rejects
// absolute paths and ".." so a resource name can never leave the root.
std::optional<std::string> PathOf(std::string_view path);
}  // namespace Resources

}  // namespace engine
