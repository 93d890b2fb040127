/*
 * Copies a renderer's pixels into memory and writes them out as a PNG. Saving from a renderer
 * captures first and then goes through the same path as saving pixels already held.
 */
#include "engine/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Quillmere::Engine::Sdl {

const char* ScreenshotErrorName(ScreenshotError error) {
    switch (error) {
    case ScreenshotError::ReadFailed: return "ReadFailed";
    case ScreenshotError::NoDirectory: return "NoDirectory";
    case ScreenshotError::WriteFailed: return "WriteFailed";
    }
    // Reached only by a value outside the enumeration.
    return "ReadFailed";
}

std::array<std::uint8_t, 4> CapturedPixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return {0, 0, 0, 0};
    // Four bytes per pixel, row after row: in a picture 10 wide, pixel (2, 1) starts at byte 48.
    // Widening before the multiplication keeps large pictures from overflowing int.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return {Rgba[i], Rgba[i + 1], Rgba[i + 2], Rgba[i + 3]};
}

std::optional<CapturedPixels> Screenshot::Capture(SDL_Renderer* renderer) {
    CapturedPixels pixels;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &pixels.Width, &pixels.Height) != 0 || pixels.Width <= 0 ||
        pixels.Height <= 0)
        return std::nullopt;
    pixels.Rgba.resize(static_cast<std::size_t>(pixels.Width) * static_cast<std::size_t>(pixels.Height) * 4);
    // The pitch of Width * 4 leaves no padding between rows, which At and Save count on. RGBA32
    // means that byte order on any machine.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Rgba.data(), pixels.Width * 4) != 0)
        return std::nullopt;
    return pixels;
}

std::optional<ScreenshotError> Screenshot::Save(SDL_Renderer* renderer, const std::filesystem::path& file) {
    auto pixels = Capture(renderer);
    if (!pixels)
        return ScreenshotError::ReadFailed;
    return Save(*pixels, file);
}

std::optional<ScreenshotError> Screenshot::Save(const CapturedPixels& pixels, const std::filesystem::path& file) {
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        // Checks the folder itself, because create_directories also returns false when it already
        // existed.
        if (!std::filesystem::is_directory(file.parent_path(), error))
            return ScreenshotError::NoDirectory;
    }
    // The surface borrows the pixel bytes without copying them, so they must outlive it, and
    // SDL_FreeSurface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.Rgba.data()),
        pixels.Width, pixels.Height, 32, pixels.Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return ScreenshotError::WriteFailed;
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved ? std::nullopt : std::optional<ScreenshotError>(ScreenshotError::WriteFailed);
}

} // namespace Quillmere::Engine::Sdl
