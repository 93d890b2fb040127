#pragma once
// Turns the bytes of a PNG, JPEG or SVG file into a picture. The backend provides the implementation
// (engine/sdl/SdlPictureDecoder); the executable hands it to whoever decodes.

#include "engine/support/Expected.h"
#include "engine/ui/Picture.h"

#include <cstdint>
#include <span>

namespace Quillmere::Engine {

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual Expected<Picture, PictureError> Decode(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace Quillmere::Engine
