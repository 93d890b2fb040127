/*
 * Turns a styled text into white coverage images on the texture atlas and keeps them for as long
 * as they are drawn often enough. Render looks the text and style up in blocks and calls Build on
 * a miss. Build lets Layout split the text into paragraphs, wrapped lines and single-font pieces,
 * then renders each piece with SDL_ttf into a fill plane and, for outlined styles, a second plane.
 * EndFrame advances the frame counter that dates each block's last use, and frees idle blocks.
 */
#include "engine/sdl/TextRenderer.h"

#include "engine/sdl/TtfLibrary.h"

#include "engine/support/Log.h"
#include "engine/sdl/BidiLine.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/support/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quillmere::Engine::Sdl {
namespace {

// Only fonts the font library opened reach the text renderer, so SDL_ttf is there.
const TtfLibrary& Ttf() { return *TtfLibrary::Get(); }

// A longer or wider text is cut at this size: Build limits the planes to it and Accumulate drops
// the pixels beyond.
constexpr int MaxTextureSide = 4096;
// EndFrame frees nothing up to half this count, and above the full count also frees blocks that
// have only just gone out of use.
constexpr std::size_t KeptBlocks = 96;
// Counted in EndFrame calls, so 300 is about five seconds at 60 frames a second.
constexpr std::uint64_t IdleFrames = 300;

// A stretch of one line drawn with one font in one direction.
struct Piece {
    std::string Text;
    TTF_Font* Font = nullptr;
    TTF_Font* OutlineFont = nullptr;
    bool RightToLeft = false;
    bool Arabic = false;
    // The left edge within the line, before alignment and padding are added.
    int X = 0;
};

struct Line {
    std::vector<Piece> Pieces;
    int Width = 0;
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;
};

// Direction and script are state of the font itself, which pieces of either kind may share, so
// this has to run before every measuring and every rendering call. Otherwise a piece would be
// shaped with the settings of the one before it.
void Prepare(TTF_Font* font, bool rightToLeft, bool arabic) {
    Ttf().SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    Ttf().SetFontScriptName(font, arabic ? "Arab" : "Latn");
}

int TextWidth(TTF_Font* font, const std::string& text, bool rightToLeft, bool arabic) {
    Prepare(font, rightToLeft, arabic);
    int w = 0, h = 0;
    // A text that cannot be measured counts as zero wide, so the layout goes on without it.
    return Ttf().SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Lays out the lines of one text for one style.
class Layout {
public:
    // Either face may be missing; the one that is there becomes primary and serves for the
    // metrics, and only when both are missing is the layout unusable. The fallbacks are fractions
    // of the font size: at 24 pixels a space is 6 wide and a capital 24 * 7 / 10 = 16 high.
    Layout(FontLibrary& fonts, const TextStyle& style) : fonts(fonts), style(style) {
        const FontChoice choice = fonts.Resolve(style.Font);
        latinFile = choice.Latin;
        arabicFile = choice.Arabic;
        latin = fonts.Get(latinFile, style.PixelSize);
        arabic = fonts.Get(arabicFile, style.PixelSize);
        if (style.Outline > 0) {
            latinOutline = fonts.Get(latinFile, style.PixelSize, style.Outline);
            arabicOutline = fonts.Get(arabicFile, style.PixelSize, style.Outline);
        }
        primary = latin ? latin : arabic;
        if (primary) {
            int minx, maxx, miny, maxy, advance;
            space = Ttf().GlyphMetrics32(primary, U' ', &minx, &maxx, &miny, &maxy, &advance) == 0 ? advance
                                                                                                 : style.PixelSize / 4;
            capHeight = Ttf().GlyphMetrics32(primary, U'H', &minx, &maxx, &miny, &maxy, &advance) == 0
                            ? maxy
                            : style.PixelSize * 7 / 10;
        }
        // WordSpacing is a percentage of the font size: 10 at 24 pixels gives 2.4, rounded to 2
        // extra pixels for each space.
        spacing = static_cast<int>(std::lround(style.WordSpacing / 100.0f * static_cast<float>(style.PixelSize)));
    }

    bool Usable() const { return primary != nullptr; }
    int CapHeight() const { return capHeight; }

    std::vector<Line> Lines(std::string_view text) {
        std::vector<Line> lines;
        std::size_t start = 0;
        // The comparison includes the end of the text, so a final line break yields an empty last
        // line and an empty text still yields one line: "a\n" gives "a" and "". Build relies on
        // there being a first line.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view paragraph = text.substr(start, end - start);
            if (!paragraph.empty() && paragraph.back() == '\r')
                paragraph.remove_suffix(1);
            AddParagraph(Utf8::Decode(paragraph), lines);
            start = end + 1;
        }
        return lines;
    }

private:
    // The stretches of a run, by font: Arabic letters take the Arabic face, others the Latin one, and a
    // character the chosen face lacks takes the other face when that one has it. In logical order.
    std::vector<Piece> Split(const std::u32string& run, bool rightToLeft) {
        // One Arabic letter turns the whole run to the Arabic face, so digits and punctuation
        // beside it match.
        const bool hasArabic = std::any_of(run.begin(), run.end(), BidiLine::IsArabicScript);
        std::vector<Piece> pieces;
        std::u32string current;
        TTF_Font* currentFont = nullptr;
        auto flush = [&] {
            if (current.empty())
                return;
            // Decided by the face and not by the letters, since the outline font must be the same
            // face as the fill.
            const bool isArabic = currentFont == arabic;
            pieces.push_back({Utf8::Encode(current), currentFont, isArabic ? arabicOutline : latinOutline, rightToLeft,
                isArabic, 0});
            current.clear();
        };
        for (char32_t c : run) {
            TTF_Font* want = (hasArabic && arabic) || !latin ? arabic : latin;
            TTF_Font* other = want == arabic ? latin : arabic;
            // A character that neither face has stays with the preferred one, which avoids
            // breaking the piece for nothing.
            if (other && !Ttf().GlyphIsProvided32(want, c) && Ttf().GlyphIsProvided32(other, c))
                want = other;
            if (want != currentFont)
                flush();
            currentFont = want;
            current.push_back(c);
        }
        flush();
        return pieces;
    }

    // Wrapping happens before the text is divided into directional runs, so the word is measured
    // as a single run, right to left as soon as it holds an Arabic letter. It is split by font as
    // in MakeLine, because widths differ between the faces.
    int Measure(const std::u32string& word) {
        const bool rightToLeft = std::any_of(word.begin(), word.end(), BidiLine::IsArabicScript);
        int width = 0;
        for (const Piece& piece : Split(word, rightToLeft))
            width += TextWidth(piece.Font, piece.Text, piece.RightToLeft, piece.Arabic);
        return width;
    }

    // A negative word spacing can shrink a space to nothing but not below: a space of 6 with a
    // spacing of -8 counts as 0, so words do not run over each other.
    int SpaceWidth(std::size_t count) const { return static_cast<int>(count) * std::max(0, space + spacing); }

    void AddParagraph(const std::u32string& paragraph, std::vector<Line>& lines) {
        // The direction is settled once for the paragraph, before wrapping. A wrapped line that
        // happens to begin with a Latin word thus keeps the direction of the paragraph it belongs
        // to.
        const BaseDirection base = BidiLine::IsRightToLeft(paragraph, style.RightToLeft ? BaseDirection::RightToLeft
                                                                                        : BaseDirection::Auto)
                                       ? BaseDirection::RightToLeft
                                       : BaseDirection::LeftToRight;
        for (const std::u32string& text : Wrap(paragraph))
            lines.push_back(MakeLine(text, base));
    }

    // Greedy wrapping between words, in logical order. A word wider than the line stands alone on it.
    std::vector<std::u32string> Wrap(const std::u32string& paragraph) {
        // Without a wrap width the paragraph is passed on untouched, including spaces at its ends,
        // which the wrapping below drops.
        if (style.WrapWidth <= 0 || paragraph.empty())
            return {paragraph};
        std::vector<std::u32string> result;
        std::u32string line;
        int width = 0;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            std::size_t j = i;
            const bool isSpace = paragraph[i] == U' ';
            // Takes a token made up of spaces only or of other characters only, so the two kinds
            // alternate.
            while (j < paragraph.size() && (paragraph[j] == U' ') == isSpace)
                ++j;
            std::u32string token = paragraph.substr(i, j - i);
            i = j;
            if (isSpace) {
                // Spaces at the start of a line are dropped; the others are added before it is
                // known whether another word follows on this line.
                if (!line.empty()) {
                    line += token;
                    width += SpaceWidth(token.size());
                }
                continue;
            }
            const int tokenWidth = Measure(token);
            // With a wrap width of 100, a line of 60 plus a space of 5 and a word of 50 makes 115,
            // so the line is closed, its trailing space removed, and the word starts the next one
            // at width 50. The check for an empty line keeps an overlong word from producing an
            // empty line before it.
            if (!line.empty() && width + tokenWidth > style.WrapWidth) {
                while (!line.empty() && line.back() == U' ')
                    line.pop_back();
                result.push_back(std::move(line));
                line.clear();
                width = 0;
            }
            line += token;
            width += tokenWidth;
        }
        while (!line.empty() && line.back() == U' ')
            line.pop_back();
        result.push_back(std::move(line));
        return result;
    }

    // Places the pieces from left to right in visual order. Spaces only move the position and make
    // no piece, so their width follows SpaceWidth here just as in Wrap.
    Line MakeLine(const std::u32string& text, BaseDirection base) {
        Line line;
        int x = 0;
        bool usedLatin = false, usedArabic = false;
        for (const BidiRun& run : BidiLine::VisualRuns(text, base)) {
            if (run.IsSpace) {
                x += SpaceWidth(run.Text.size());
                continue;
            }
            std::vector<Piece> pieces = Split(run.Text, run.RightToLeft);
            // Inside a right-to-left run the first stretch in reading order is the rightmost on screen.
            if (run.RightToLeft)
                std::reverse(pieces.begin(), pieces.end());
            for (Piece& piece : pieces) {
                piece.X = x;
                x += TextWidth(piece.Font, piece.Text, piece.RightToLeft, piece.Arabic);
                (piece.Arabic ? usedArabic : usedLatin) = true;
                line.Pieces.push_back(std::move(piece));
            }
        }
        line.Width = x;
        // The primary font always counts, so that an empty line still has a height and a baseline.
        TTF_Font* metrics[] = {primary, usedLatin ? latin : nullptr, usedArabic ? arabic : nullptr};
        for (TTF_Font* font : metrics) {
            if (!font)
                continue;
            line.Ascent = std::max(line.Ascent, Ttf().FontAscent(font));
            // SDL_ttf gives the descent as a negative number, hence the sign. With an ascent of
            // 26, a descent of -9 and a line skip of 28, the height becomes 35, so a taller second
            // face is not cut off.
            line.Descent = std::max(line.Descent, -Ttf().FontDescent(font));
        }
        line.Height = std::max(Ttf().FontLineSkip(primary), line.Ascent + line.Descent);
        return line;
    }

    FontLibrary& fonts;
    // Held by reference, like the font library, so the style must outlive the layout.
    const TextStyle& style;
    std::filesystem::path latinFile, arabicFile;
    TTF_Font* latin = nullptr;
    TTF_Font* arabic = nullptr;
    TTF_Font* latinOutline = nullptr;
    TTF_Font* arabicOutline = nullptr;
    TTF_Font* primary = nullptr;
    int space = 0;
    int spacing = 0;
    int capHeight = 0;
};

// Adds a rendered piece's coverage to an alpha plane; overlapping pieces keep the stronger coverage.
void Accumulate(SDL_Surface* rendered, std::vector<std::uint8_t>& plane, int planeWidth, int planeHeight, int atX,
    int atY) {
    if (!rendered)
        return;
    SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? rendered
                            : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int py = atY + y;
        if (py < 0 || py >= planeHeight)
            continue;
        // The pitch is in bytes and can exceed the width times four, so the row is found in bytes
        // before it is read as pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int px = atX + x;
            if (px < 0 || px >= planeWidth)
                continue;
            auto& cell = plane[static_cast<std::size_t>(py) * static_cast<std::size_t>(planeWidth) + static_cast<std::size_t>(px)];
            // The top byte of an ARGB8888 pixel is its alpha. Where coverages of 100 and 180 meet
            // the cell holds 180, whereas adding them would overflow the byte.
            cell = std::max(cell, static_cast<std::uint8_t>(row[x] >> 24));
        }
    }
    SDL_UnlockSurface(argb);
    // Only the converted copy is freed here; the rendered surface stays with the caller.
    if (argb != rendered)
        SDL_FreeSurface(argb);
}

// Every pixel is white and the coverage becomes its alpha, so 0x80 turns into 0x80FFFFFF. Empty
// pixels are white as well, which keeps dark fringes away when the image is filtered.
AtlasImage MakeImage(TextureAtlas& atlas, const std::vector<std::uint8_t>& plane, int width, int height) {
    std::vector<std::uint32_t> pixels(plane.size());
    for (std::size_t i = 0; i < plane.size(); ++i)
        pixels[i] = (static_cast<std::uint32_t>(plane[i]) << 24) | 0x00FFFFFFu;
    return atlas.Add(pixels.data(), width, height);
}

} // namespace

// Has to hold every style field that changes the picture, or two styles would share one block. The
// separators keep neighbouring fields apart, so font "A1" at size 2 differs from font "A" at size
// 12. Word spacing enters in hundredths: 2.5 becomes 250.
std::string TextStyle::Key() const {
    return Font + '\x1f' + std::to_string(PixelSize) + '\x1f' + std::to_string(std::lround(WordSpacing * 100)) + '\x1f' +
           (RightToLeft ? 'r' : 'l') + std::to_string(static_cast<int>(Align)) + '\x1f' + std::to_string(WrapWidth) +
           '\x1f' + std::to_string(Outline);
}

TextRenderer::TextRenderer(TextureAtlas& textureAtlas, FontLibrary& fontLibrary)
    : atlas(textureAtlas), fonts(fontLibrary) {}

// The blocks give back their places on the atlas, which therefore has to outlive the renderer.
TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : blocks)
        Free(entry.Block);
}

void TextRenderer::Free(TextBlock& block) {
    atlas.Remove(block.Fill);
    atlas.Remove(block.Outline);
    block = {};
}

// Returns null for a text that has no picture. Otherwise the pointer leads into the cache, where
// EndFrame may erase the block once a frame passes without it, so callers should ask again each
// frame rather than keep it.
const TextBlock* TextRenderer::Render(std::string_view text, const TextStyle& style) {
    if (text.empty() || style.PixelSize <= 0)
        return nullptr;
    std::string key = style.Key();
    key += '\x1e';
    key += text;
    if (auto found = blocks.find(key); found != blocks.end()) {
        found->second.LastUsed = frame;
        return found->second.Block.Fill ? &found->second.Block : nullptr;
    }
    Entry entry{{}, frame};
    // A text that cannot be drawn is remembered too, so that it is not retried (and reported) every frame.
    Build(text, style, entry.Block);
    auto [it, inserted] = blocks.emplace(std::move(key), entry);
    return it->second.Block.Fill ? &it->second.Block : nullptr;
}

bool TextRenderer::Build(std::string_view text, const TextStyle& style, TextBlock& block) {
    Layout layout(fonts, style);
    if (!layout.Usable())
        return false;
    std::vector<Line> lines = layout.Lines(text);
    int contentWidth = 0, contentHeight = 0;
    for (const Line& line : lines) {
        contentWidth = std::max(contentWidth, line.Width);
        contentHeight += line.Height;
    }
    if (contentWidth <= 0 || contentHeight <= 0)
        return false;
    // Two pixels stay clear beyond the outline on every side. An outline of 3 gives a padding of
    // 5, so content of 200 by 30 takes an image of 210 by 40.
    const int padding = style.Outline + 2;
    const int width = std::min(contentWidth + 2 * padding, MaxTextureSide);
    const int height = std::min(contentHeight + 2 * padding, MaxTextureSide);
    std::vector<std::uint8_t> fill(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<std::uint8_t> outline(style.Outline > 0 ? fill.size() : 0, 0);
    const SDL_Color white{255, 255, 255, 255};

    int top = padding;
    for (const Line& line : lines) {
        int shift = 0;
        // Lines are aligned within the widest one, not the wrap width: beside a line of 200, one
        // of 150 moves by 25 when centred and by 50 when set to the right.
        if (style.Align == HorizontalAlignment::Center)
            shift = (contentWidth - line.Width) / 2;
        else if (style.Align == HorizontalAlignment::Right)
            shift = contentWidth - line.Width;
        // Pieces of different fonts share this baseline; each is raised by its own font's ascent,
        // so a face with ascent 20 on a line of ascent 26 starts 6 pixels lower.
        const int baseline = top + line.Ascent;
        for (const Piece& piece : line.Pieces) {
            const int x = padding + shift + piece.X;
            Prepare(piece.Font, piece.RightToLeft, piece.Arabic);
            SDL_Surface* glyphs = Ttf().RenderUTF8_Blended(piece.Font, piece.Text.c_str(), white);
            Accumulate(glyphs, fill, width, height, x, baseline - Ttf().FontAscent(piece.Font));
            SDL_FreeSurface(glyphs);
            if (piece.OutlineFont) {
                // An outlined face draws every glyph grown by the outline on each side, its picture shifted
                // by the outline's thickness against the plain one.
                Prepare(piece.OutlineFont, piece.RightToLeft, piece.Arabic);
                SDL_Surface* grown = Ttf().RenderUTF8_Blended(piece.OutlineFont, piece.Text.c_str(), white);
                Accumulate(grown, outline, width, height, x - style.Outline,
                    baseline - Ttf().FontAscent(piece.Font) - style.Outline);
                SDL_FreeSurface(grown);
            }
        }
        top += line.Height;
    }

    block.Fill = MakeImage(atlas, fill, width, height);
    if (!outline.empty())
        block.Outline = MakeImage(atlas, outline, width, height);
    block.Width = width;
    block.Height = height;
    block.Padding = padding;
    // Measured from the top of the content; within the image the padding comes on top of it.
    block.FirstBaseline = lines.front().Ascent;
    block.FirstLineHeight = lines.front().Height;
    block.CapHeight = layout.CapHeight();
    block.LineCount = static_cast<int>(lines.size());
    if (!block.Fill)
        Log::Error(std::string("text: cannot make a texture: ") + SDL_GetError());
    return static_cast<bool>(block.Fill);
}

// The counter moves first, so a block drawn in the frame just ended has an idle count of 1 and is
// kept by both tests. Above KeptBlocks, blocks that missed that frame go in the container's order,
// not oldest first, until the count is down to the limit.
void TextRenderer::EndFrame() {
    ++frame;
    if (blocks.size() <= KeptBlocks / 2)
        return;
    for (auto it = blocks.begin(); it != blocks.end();) {
        const std::uint64_t idle = frame - it->second.LastUsed;
        if (idle > IdleFrames || (blocks.size() > KeptBlocks && idle > 1)) {
            Free(it->second.Block);
            it = blocks.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Quillmere::Engine::Sdl
