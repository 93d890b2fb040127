/*
 * Turns sprite names into atlas textures, rasterising vector sprites near the size they are drawn
 * at. Find settles what a name stands for: pixels from a callback, an SVG, a PNG or nothing. Get
 * then looks for a raster that fits, falls back to one of another size while the right one is made
 * in the background, and rasterises on the spot only when the name has none yet. EndFrame takes in
 * the finished rasters, drops idle textures and restarts the time budget for rasters made on the
 * spot, so it has to run once after each frame.
 */
#include "engine/sdl/SpriteCache.h"

#include "engine/support/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Quillmere::Engine::Sdl {
namespace {

constexpr int MaxSide = 4096;
constexpr std::size_t KeptTextures = 256;
// Counted in calls of EndFrame, not in time: at 60 frames a second 900 is 15 seconds.
constexpr std::uint64_t IdleFrames = 900;

// Sprite names come from layouts and catalogues; a name never reaches outside the sprite folder.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes the end of the name, so the empty part after a trailing slash is seen and
    // refused: "a/" fails just as "a//b" does.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// A file that cannot be opened gives the same empty result as an empty one; Find takes both as a
// missing sprite.
std::vector<char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in ? std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::vector<char>();
}

// A number attribute of the SVG's root element (data-slice, width, height); zero without one or when it is
// not a plain positive number (a width with units is left to the SVG reader).
float ReadRootNumber(const std::vector<char>& bytes, std::string_view name) {
    const std::string_view text(bytes.data(), bytes.size());
    // The leading space makes the match start at a whole attribute name, so "width" is not found
    // inside "stroke-width".
    std::string attribute = " ";
    attribute.append(name).append("=\"");
    const std::size_t root = text.find("<svg");
    if (root == std::string_view::npos)
        return 0;
    const std::size_t at = text.find(attribute, root);
    const std::size_t rootEnd = text.find('>', root);
    // A match past the root's closing bracket belongs to a later element and must not count.
    if (at == std::string_view::npos || rootEnd == std::string_view::npos || at > rootEnd)
        return 0;
    const std::size_t start = at + attribute.size();
    const std::size_t end = text.find('"', start);
    if (end == std::string_view::npos)
        return 0;
    float value = 0;
    const auto [last, error] = std::from_chars(text.data() + start, text.data() + end, value);
    // The number has to fill the quotes: "24" gives 24, while "24px" stops before the closing
    // quote and gives 0.
    return error == std::errc() && last == text.data() + end && value > 0 && value <= MaxSide ? value : 0.0f;
}

} // namespace

SpriteCache::SpriteCache(TextureAtlas& textureAtlas, std::filesystem::path spriteDirectory)
    : atlas(textureAtlas), directory(std::move(spriteDirectory)) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, cached] : textures)
        atlas.Remove(cached.Texture);
}

// A request for 20 goes 16, 18, 20.25 and gives 21; one for 100 gives 106. Stepping a result again
// can raise it (21 becomes 23), so Get and Prepare each step the drawn size exactly once, or their
// keys would not meet.
int SpriteCache::SizeStep(int pixels) {
    // Steps of one eighth from 16 pixels up: drawn at most 12.5 % below its raster, never above it.
    if (pixels <= 16)
        return std::max(pixels, 1);
    double step = 16;
    while (step < pixels && step < MaxSide)
        step *= 1.125;
    return std::min(static_cast<int>(std::ceil(step)), MaxSide);
}

// The answer is kept, a missing one included, so later calls with the name do not touch the disk.
// The first call may read a file and even rasterise it. Callers change the entry through the
// reference: Get marks a sprite missing that way.
SpriteCache::Source& SpriteCache::Find(const std::string& name) {
    auto found = sources.find(name);
    if (found != sources.end() && found->second.Type != Kind::Unknown)
        return found->second;
    Source& source = sources[name];
    if (pixelSource) {
        // The callback comes before the files, so its pixels win over a file of the same name.
        // Only their size is kept here; Make asks for the pixels again.
        PixelView view = pixelSource(name);
        if (view.Rgba && view.Width > 0 && view.Height > 0) {
            source.Type = Kind::Pixels;
            source.NaturalWidth = view.Width;
            source.NaturalHeight = view.Height;
            return source;
        }
    }
    // With an error code the file checks report failure as "not a regular file" instead of
    // throwing.
    std::error_code error;
    if (IsSafeName(name)) {
        const auto svg = directory / (name + ".svg");
        const auto png = directory / (name + ".png");
        if (std::filesystem::is_regular_file(svg, error)) {
            source.Document = std::make_shared<const std::vector<char>>(ReadAll(svg));
            source.File = svg;
            source.Type = source.Document->empty() ? Kind::Missing : Kind::Vector;
        } else if (std::filesystem::is_regular_file(png, error)) {
            source.File = png;
            source.Type = Kind::Raster;
        } else {
            source.Type = Kind::Missing;
        }
    } else {
        source.Type = Kind::Missing;
    }
    if (source.Type == Kind::Vector) {
        // The document's own size, for elements that keep the sprite's proportions: read from the root
        // element when it is given in plain numbers, which spares rasterising a large backdrop twice.
        source.SliceBorder = ReadRootNumber(*source.Document, "data-slice");
        const float width = ReadRootNumber(*source.Document, "width"), height = ReadRootNumber(*source.Document, "height");
        if (width >= 1 && height >= 1) {
            source.NaturalWidth = static_cast<int>(std::ceil(width));
            source.NaturalHeight = static_cast<int>(std::ceil(height));
        } else {
            // The stream reads straight from the document's bytes without copying them, and the
            // SVG reader leaves it open, hence the close below on success and failure alike.
            SDL_RWops* rw = SDL_RWFromConstMem(source.Document->data(), static_cast<int>(source.Document->size()));
            if (SDL_Surface* natural = IMG_LoadSVG_RW(rw)) {
                source.NaturalWidth = natural->w;
                source.NaturalHeight = natural->h;
                SDL_FreeSurface(natural);
            } else {
                source.Type = Kind::Missing;
            }
            SDL_RWclose(rw);
        }
    }
    // The set is shared with Get, so a name is warned about once, whichever of the two fails
    // first.
    if (source.Type == Kind::Missing && missing.insert(name).second)
        Log::Warning("sprites: no sprite \"" + name + "\" under " + directory.string() + "; drawing a placeholder");
    return source;
}

std::pair<int, int> SpriteCache::NaturalSize(const std::string& name) {
    const Source& source = Find(name);
    return {source.NaturalWidth, source.NaturalHeight};
}

float SpriteCache::SliceBorder(const std::string& name) { return Find(name).SliceBorder; }

SpriteTexture SpriteCache::Get(const std::string& name, int widthPixels, int heightPixels) {
    Source& source = Find(name);
    if (source.Type == Kind::Missing)
        return {};
    // Only a vector sprite depends on the drawn size.
    int width = 0, height = 0;
    if (source.Type == Kind::Vector) {
        width = SizeStep(std::clamp(widthPixels, 1, MaxSide));
        height = SizeStep(std::clamp(heightPixels, 1, MaxSide));
    }
    // Raster and pixel sprites keep 0 by 0 here, so one texture serves them at every drawn size.
    Key key{name, width, height};
    if (auto found = textures.find(key); found != textures.end()) {
        found->second.LastUsed = frame;
        return found->second.Texture;
    }
    if (source.Type == Kind::Vector) {
        // A sprite that shrinks (a press, a pop, a burst fading out) is drawn from a larger raster it
        // already has, up to twice the size, instead of being rasterised again at every step of the way.
        Cached* nearest = nullptr;
        int nearestDistance = 0;
        // Keys are ordered by name, then width, then height, so starting at 0 by 0 walks just this
        // sprite's rasters. For a drawn size of 40 the step is 42, and the first raster from 42 to
        // 84 on both sides is taken.
        for (auto it = textures.lower_bound(Key{name, 0, 0}); it != textures.end() && std::get<0>(it->first) == name; ++it) {
            const auto [cachedName, cachedWidth, cachedHeight] = it->first;
            if (cachedWidth >= width && cachedHeight >= height && cachedWidth <= 2 * width && cachedHeight <= 2 * height) {
                it->second.LastUsed = frame;
                return it->second.Texture;
            }
            // With 42 by 42 wanted and only 21 and 94 square at hand, the distances are 42 and
            // 104, so the smaller raster is drawn enlarged until the right one arrives.
            const int distance = std::abs(cachedWidth - width) + std::abs(cachedHeight - height);
            if (!nearest || distance < nearestDistance) {
                nearest = &it->second;
                nearestDistance = distance;
            }
        }
        // Any other size is made in the background, the raster it has drawn meanwhile; only a sprite seen
        // for the first time is rasterised on the spot.
        if (nearest) {
            rasteriser.Request(name, source.Document, width, height);
            nearest->LastUsed = frame;
            return nearest->Texture;
        }
        // The budget is checked before the work, so one slow raster can overrun it and the next
        // new vector sprites wait. The empty result is not a failure: the sprite stays known, and
        // a later call finds the raster once it has been taken in.
        if (deferFirstRasters || firstRasterMilliseconds >= FirstRasterMillisecondsPerFrame) {
            rasteriser.Request(name, source.Document, width, height);
            ++deferredCount;
            return {};
        }
    }
    ++rasterised;
    const auto started = std::chrono::steady_clock::now();
    SpriteTexture made = Make(name, source, width, height);
    // Raster and pixel sprites add to this time too, though they never wait for the budget
    // themselves.
    firstRasterMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!made.Texture) {
        // This marks the entry in the source table, so later calls return empty at once instead of
        // trying again each frame.
        source.Type = Kind::Missing;
        if (missing.insert(name).second)
            Log::Warning("sprites: cannot draw sprite \"" + name + "\": " + SDL_GetError() + "; drawing a placeholder");
        return {};
    }
    textures[key] = {made, frame};
    return made;
}

// Applies the same size window as Get, so what Prepare accepts as ready is something Get will draw
// without a new raster. It leaves LastUsed alone, since nothing is drawn.
SpriteCache::Cached* SpriteCache::Usable(const std::string& name, int width, int height) {
    for (auto it = textures.lower_bound(Key{name, 0, 0}); it != textures.end() && std::get<0>(it->first) == name; ++it) {
        const auto [cachedName, cachedWidth, cachedHeight] = it->first;
        if (cachedWidth >= width && cachedHeight >= height && cachedWidth <= 2 * width && cachedHeight <= 2 * height)
            return &it->second;
    }
    return nullptr;
}

// Pins a fitting raster against EndFrame's clearing, or requests one and notes its key so that it
// can be pinned on arrival. Sprites that are not vectors are only looked up.
void SpriteCache::Prepare(const std::string& name, int widthPixels, int heightPixels) {
    Source& source = Find(name);
    if (source.Type != Kind::Vector)
        return;
    const int width = SizeStep(std::clamp(widthPixels, 1, MaxSide));
    const int height = SizeStep(std::clamp(heightPixels, 1, MaxSide));
    if (Cached* ready = Usable(name, width, height)) {
        ready->Pinned = true;
        return;
    }
    const Key key{name, width, height};
    // The insert fails for a key already awaited, so calling this every frame does not repeat the
    // request.
    if (pinning.insert(key).second)
        rasteriser.Request(name, source.Document, width, height);
}

// Awaited keys are forgotten as well, so a raster still being made arrives unpinned. Whatever
// should stay has to go through Prepare again.
void SpriteCache::Unpin() {
    pinning.clear();
    for (auto& [key, cached] : textures)
        cached.Pinned = false;
}

void SpriteCache::TakeBackgroundRasters() {
    for (SvgRasteriser::Finished& done : rasteriser.TakeFinished()) {
        const Key key{done.Name, done.Width, done.Height};
        // The same size may have been rasterised on the spot in the meantime; the texture in use
        // then stays and the late surface is just freed.
        if (done.Surface && !textures.count(key)) {
            if (SpriteTexture made = atlas.Add(done.Surface)) {
                ++rasterised;
                // Stamped with the current frame so that it is not cleared as idle before its
                // first drawing; the erase returns 1 when Prepare was waiting for this key, which
                // pins it.
                textures[key] = {made, frame, pinning.erase(key) > 0};
            }
        }
        SDL_FreeSurface(done.Surface);
    }
}

void SpriteCache::WaitForBackgroundRasters() {
    rasteriser.WaitIdle();
    TakeBackgroundRasters();
}

// Width and height matter to vector sprites alone. An empty result means failure, which Get turns
// into a missing sprite.
SpriteTexture SpriteCache::Make(const std::string& name, Source& source, int width, int height) {
    SDL_Surface* surface = nullptr;
    PixelView view;
    switch (source.Type) {
    case Kind::Vector: surface = SvgRasteriser::Rasterise(*source.Document, width, height); break;
    case Kind::Raster: surface = IMG_Load(source.File.c_str()); break;
    case Kind::Pixels:
        view = pixelSource ? pixelSource(name) : PixelView{};
        // The surface borrows the callback's memory, which must stay valid until the atlas has
        // added it; freeing the surface leaves those pixels alone. Rows have to be packed, four
        // bytes a pixel with no padding.
        if (view.Rgba && view.Width > 0 && view.Height > 0)
            surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(view.Rgba), view.Width, view.Height,
                32, view.Width * 4, SDL_PIXELFORMAT_RGBA32);
        break;
    default: break;
    }
    SpriteTexture result;
    if (surface) {
        result = atlas.Add(surface);
        SDL_FreeSurface(surface);
    }
    return result;
}

void SpriteCache::EndFrame() {
    // Counting up first gives textures drawn in the frame just ended an idle age of 1, and rasters
    // taken in below an age of 0.
    ++frame;
    firstRasterMilliseconds = 0;
    TakeBackgroundRasters();
    if (textures.size() <= KeptTextures / 2)
        return;
    for (auto it = textures.begin(); it != textures.end();) {
        const std::uint64_t idle = frame - it->second.LastUsed;
        // Up to 128 textures nothing is dropped; above that, those idle for more than 900 frames
        // go. Above 256, any not used in the frame just ended may go, in key order rather than by
        // age, until 256 are left: of 300 with 50 undrawn and none long idle, 44 go. Pinned ones
        // stay, even above the limit.
        if (!it->second.Pinned && (idle > IdleFrames || (textures.size() > KeptTextures && idle > 1))) {
            atlas.Remove(it->second.Texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Quillmere::Engine::Sdl
