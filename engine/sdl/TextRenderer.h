#pragma once
// Lays out and rasterises label text: lines cut at line breaks and wrapped at the label's width, each line
// cut into directional runs (FriBidi) and shaped per run with SDL_ttf and HarfBuzz, Arabic script
// right to left with an Arabic face, extra space between words, an optional outline. The result is a
// white picture (tinted when drawn) and, for outlined text, a second one drawn behind it, both on the
// shared texture atlas. Kept by content, so a label that does not change is rasterised once.

#include "engine/sdl/TextureAtlas.h"
#include "engine/ui/TextLabel.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Quillmere::Engine::Sdl {

class FontLibrary;

struct TextStyle {
    std::string Font;
    int PixelSize = 36;
    // Hundredths of an em added to every space.
    float WordSpacing = 0;
    bool RightToLeft = false;
    HorizontalAlignment Align = HorizontalAlignment::Left;
    // Lines longer than this many pixels are wrapped between words; 0 never wraps.
    int WrapWidth = 0;
    // Outline thickness in pixels; 0 for none.
    int Outline = 0;

    std::string Key() const;
};

struct TextBlock {
    AtlasImage Fill;
    AtlasImage Outline;
    // Texture size, the padding on every side included.
    int Width = 0;
    int Height = 0;
    int Padding = 0;
    // Measured from the top of the text, the padding excluded.
    int FirstBaseline = 0;
    int FirstLineHeight = 0;
    int CapHeight = 0;
    int LineCount = 0;
    int ContentWidth() const { return Width - 2 * Padding; }
    int ContentHeight() const { return Height - 2 * Padding; }
};

class TextRenderer {
public:
    TextRenderer(TextureAtlas& atlas, FontLibrary& fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The rasterised text, valid until EndFrame evicts it; null for empty text or when no font opens.
    const TextBlock* Render(std::string_view text, const TextStyle& style);
    // Frees blocks not used for a while.
    void EndFrame();
    std::size_t CachedCount() const { return blocks.size(); }

private:
    struct Entry {
        TextBlock Block;
        std::uint64_t LastUsed;
    };

    bool Build(std::string_view text, const TextStyle& style, TextBlock& block);
    void Free(TextBlock& block);

    TextureAtlas& atlas;
    FontLibrary& fonts;
    std::map<std::string, Entry, std::less<>> blocks;
    std::uint64_t frame = 0;
};

} // namespace Quillmere::Engine::Sdl
