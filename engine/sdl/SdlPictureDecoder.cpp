/*
 * Turns encoded image bytes into a Picture of tightly packed RGBA rows, reporting each failure as
 * a PictureError. Decode first makes sure the libraries were started, once per process, then takes
 * a mutex that it holds until it returns, so decodes run one at a time. The surfaces sit in smart
 * pointers, which free them on early returns too.
 */
#include "engine/sdl/SdlPictureDecoder.h"

#include "engine/support/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace Quillmere::Engine::Sdl {
namespace {

// Concurrent first callers wait in call_once until start-up ends. The outcome is kept, so a failed
// SDL_Init is not tried again.
bool InitialiseOnce() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        // No subsystem is needed for decoding; SDL_Init(0) only sets up SDL's own state.
        if (SDL_Init(0) != 0) {
            Log::Error(std::string("SDL could not start: ") + SDL_GetError());
            return;
        }
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        // A missing format only warns and ready is still set, so the formats that are present can
        // be decoded.
        if ((IMG_Init(wanted) & wanted) != wanted)
            Log::Warning(std::string("SDL_image lacks a decoder: ") + IMG_GetError());
        ready = true;
    });
    return ready;
}

// SDL_image keeps per-call error text in a shared place and some of its loaders are not re-entrant.
std::mutex decodeMutex;

} // namespace

Expected<Picture, PictureError> SdlPictureDecoder::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return MakeUnexpected(PictureError::Empty);
    if (!InitialiseOnce())
        return MakeUnexpected(PictureError::DecoderUnavailable);

    std::lock_guard lock(decodeMutex);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
        return MakeUnexpected(PictureError::DecoderUnavailable);
    // The 1 hands the stream over to SDL_image, which closes it even when loading fails.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(IMG_Load_RW(stream, 1), &SDL_FreeSurface);
    if (!decoded) {
        Log::Debug(std::string("Picture could not be decoded: ") + IMG_GetError());
        return MakeUnexpected(PictureError::NotAPicture);
    }
    if (decoded->w <= 0 || decoded->h <= 0)
        return MakeUnexpected(PictureError::NotAPicture);
    if (decoded->w > MaxSide || decoded->h > MaxSide)
        return MakeUnexpected(PictureError::TooLarge);

    // RGBA32 means the bytes R, G, B, A in memory order on any endianness.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba)
        return MakeUnexpected(PictureError::DecoderUnavailable);

    Picture picture;
    picture.Width = rgba->w;
    picture.Height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    picture.Rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba.get()))
        SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because pitch may exceed rowBytes: a row 3 pixels wide has 12 bytes to
    // keep, whatever padding follows.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(picture.Rgba.data() + rowBytes * static_cast<std::size_t>(row),
                    source + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(row), rowBytes);
    if (SDL_MUSTLOCK(rgba.get()))
        SDL_UnlockSurface(rgba.get());
    return picture;
}

} // namespace Quillmere::Engine::Sdl
