// The next smaller mipmap level of an RGBA8 image, made on the CPU.
//
// Asking GL to generate mipmaps costs a software rasteriser a shader compile
// (about a tenth of a second under llvmpipe) the first time, on the frame
// the first sprite shows; our textures are small, so halving them here is
// cheaper everywhere.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // tightly packed rows
};

// Half the size in each direction (at least 1); each pixel is the rounded
// mean of the 2x2 block it covers (a last odd row or column folds into its
// neighbour's block). Needs width, height >= 1.
RgbaImage HalveRgba(int width, int height, const uint8_t* rgba);

}  // namespace engine
