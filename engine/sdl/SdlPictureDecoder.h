#pragma once
// Decodes PNG, JPEG and SVG bytes with SDL_image; needs no window, so headless runs use it too.

#include "engine/ui/PictureDecoder.h"

namespace Quillmere::Engine::Sdl {

class SdlPictureDecoder final : public PictureDecoder {
public:
    // Larger pictures are refused rather than decoded into a huge allocation.
    static constexpr int MaxSide = 8192;

    // Safe from any thread.
    Expected<Picture, PictureError> Decode(std::span<const std::uint8_t> bytes) override;
};

} // namespace Quillmere::Engine::Sdl
