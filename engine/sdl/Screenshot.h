#pragma once
// Reads back what a renderer has drawn (before it is presented) and saves it as PNG.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Renderer;

namespace Quillmere::Engine::Sdl {

enum class ScreenshotError { ReadFailed, NoDirectory, WriteFailed };
const char* ScreenshotErrorName(ScreenshotError error);

struct CapturedPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba; // rows top first

    // Red, green, blue and alpha of a pixel counted from the top-left corner; zeros outside.
    std::array<std::uint8_t, 4> At(int x, int y) const;
};

class Screenshot {
public:
    static std::optional<CapturedPixels> Capture(SDL_Renderer* renderer);
    // Creates the file's folder when needed. Returns the reason it failed, or nothing when it was saved.
    static std::optional<ScreenshotError> Save(SDL_Renderer* renderer, const std::filesystem::path& file);
    static std::optional<ScreenshotError> Save(const CapturedPixels& pixels, const std::filesystem::path& file);
};

} // namespace Quillmere::Engine::Sdl
