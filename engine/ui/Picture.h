#pragma once
// A decoded picture, independent of any graphics backend: its size and RGBA pixels, row by row.

#include <cstdint>
#include <vector>

namespace Quillmere::Engine {

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba; // Width * Height * 4 bytes, top row first
};

enum class PictureError {
    Empty,
    NotAPicture, // not a format the decoder knows, or damaged
    TooLarge,
    DecoderUnavailable,
};

const char* PictureErrorName(PictureError error);

} // namespace Quillmere::Engine
