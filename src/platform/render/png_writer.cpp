#include "platform/render/png_writer.h"

// The one place the PNG writer is compiled in; static so it cannot clash with
// a copy in a system library.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "screenshot: no pixels to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "screenshot: cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace engine
