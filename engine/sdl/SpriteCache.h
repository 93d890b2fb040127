#pragma once
// Textures of sprites by name: SVG files of the sprite folder, rasterised at the size they are drawn
// (in steps, so a growing element is not rasterised every frame; a new size of a sprite already drawn is
// made in the background, the raster it has drawn meanwhile); PNG files; and pictures handed over by a
// pixel source (downloaded images). A name that has none is reported once and drawn as a placeholder.

#include "engine/sdl/SvgRasteriser.h"
#include "engine/sdl/TextureAtlas.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Quillmere::Engine::Sdl {

// Pixels another part of the program owns: RGBA, rows top first, kept alive by Owner while used.
struct PixelView {
    int Width = 0;
    int Height = 0;
    const std::uint8_t* Rgba = nullptr;
    std::shared_ptr<const void> Owner;
};
using PixelSource = std::function<PixelView(std::string_view spriteName)>;

// A sprite's raster: a place on a shared texture (see TextureAtlas).
using SpriteTexture = AtlasImage;

class SpriteCache {
public:
    SpriteCache(TextureAtlas& atlas, std::filesystem::path spriteDirectory);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture for drawing the sprite about this many pixels wide and high; an empty texture when the
    // sprite is missing (warned once per name).
    SpriteTexture Get(const std::string& name, int widthPixels, int heightPixels);
    // The sprite's own size (an SVG's document size); zero when unknown.
    std::pair<int, int> NaturalSize(const std::string& name);
    // The border, in document units, that an SVG marks with data-slice="N" to be kept unscaled when the
    // sprite is stretched (nine-patch); zero for sprites that stretch as a whole.
    float SliceBorder(const std::string& name);
    // Asked first for every name it has not answered yet.
    void SetPixelSource(PixelSource source) { pixelSource = std::move(source); }
    // Takes in the rasters made in the background, and frees textures not used for a while.
    void EndFrame();

    // While set, a sprite seen for the first time is rasterised in the background instead of on the spot,
    // and Get answers an empty texture for it meanwhile (a frame that will not be shown: see SdlBackend).
    void SetDeferFirstRasters(bool value) { deferFirstRasters = value; }
    // How many first rasters Get has put off since the last call.
    int TakeDeferredCount() { return std::exchange(deferredCount, 0); }
    // Rasterising on the spot stops for the frame once it has taken this long: the sprites seen first after
    // that (a popup full of new pictures, cards grown from a server's answer) are made in the background
    // and show a frame or two later, instead of stopping the frame for all of them.
    static constexpr double FirstRasterMillisecondsPerFrame = 4;
    // Whether the sprite has no picture at all (drawn as a placeholder), rather than one not made yet.
    bool IsMissing(const std::string& name) const { return missing.contains(name); }
    // Makes a sprite ready in the background at about this size, for an element that will show later; it
    // is kept, used or not, until Unpin. Nothing to do for a sprite that already has a raster there.
    void Prepare(const std::string& name, int widthPixels, int heightPixels);
    // The sprites made ready for the screen left may go like any other once they are not used.
    void Unpin();
    // Waits for the rasters asked for in the background and takes them in (for tests).
    void WaitForBackgroundRasters();

    const std::set<std::string>& MissingNames() const { return missing; }
    std::size_t TextureCount() const { return textures.size(); }
    // Textures made so far (rasterised SVGs, decoded files, uploaded pixels).
    std::uint64_t MadeCount() const { return rasterised; }
    // The rasterising size for a wanted size: the next step up, so nearby sizes share a texture.
    static int SizeStep(int pixels);

private:
    enum class Kind { Unknown, Vector, Raster, Pixels, Missing };
    struct Source {
        Kind Type = Kind::Unknown;
        std::shared_ptr<const std::vector<char>> Document; // SVG
        std::filesystem::path File;
        int NaturalWidth = 0;
        int NaturalHeight = 0;
        float SliceBorder = 0;
    };
    struct Cached {
        SpriteTexture Texture;
        std::uint64_t LastUsed;
        bool Pinned = false;
    };
    using Key = std::tuple<std::string, int, int>;

    Source& Find(const std::string& name);
    // A raster of the vector sprite usable at this rasterising size: its own, or a larger one up to twice it.
    Cached* Usable(const std::string& name, int width, int height);
    SpriteTexture Make(const std::string& name, Source& source, int width, int height);
    void TakeBackgroundRasters();

    TextureAtlas& atlas;
    std::filesystem::path directory;
    PixelSource pixelSource;
    std::map<std::string, Source, std::less<>> sources;
    std::map<Key, Cached> textures;
    std::set<std::string> missing;
    std::uint64_t frame = 0;
    std::uint64_t rasterised = 0;
    bool deferFirstRasters = false;
    double firstRasterMilliseconds = 0; // spent on the spot in this frame
    int deferredCount = 0;
    // Sizes asked for by Prepare that are still being made; they arrive pinned.
    std::set<Key> pinning;
    SvgRasteriser rasteriser; // last: its thread stops before anything it could touch goes
};

} // namespace Quillmere::Engine::Sdl
