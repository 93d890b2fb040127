#pragma once
// A decoded picture, independent of any graphics backend: its size and RGBA pixels, row by row.

#include "platform/Expected.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Quillmere::Platform {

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

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual Expected<Picture, PictureError> Decode(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace Quillmere::Platform
