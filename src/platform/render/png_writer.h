// PNG files from RGBA8 pixels (screenshots).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds width*height*4 bytes, top row first. Returns false and fills
// `error` when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
