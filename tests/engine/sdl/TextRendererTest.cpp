/*
 * Lays out text with real fonts on a software renderer, then checks the measured blocks, the cache
 * and the choice of font files. TextRenderer takes its faces from the FontLibrary, puts the
 * finished pictures into the TextureAtlas and hands back a block. Repeated text returns the cached
 * block, and ending frames lets unused ones go. The tests are skipped where the Noto fonts are
 * missing.
 */
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/TextRenderer.h"

#include "engine/support/Log.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace Quillmere::Engine::Sdl {
namespace {

// Text laid out on a software renderer over a plain surface: no window or display needed.
class TextRendererTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fonts.Available())
            GTEST_SKIP() << "Noto Sans fonts missing under " << FontLibrary::DefaultDirectory
                         << " (Debian package fonts-noto-core)";
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        atlas = std::make_unique<TextureAtlas>(renderer);
        text = std::make_unique<TextRenderer>(*atlas, fonts);
    }
    // Taken down in reverse order of use: the text needs the atlas, the atlas the renderer, and
    // the renderer the surface. This also runs after a skipped SetUp, when the pointers are still
    // null, hence the checks.
    void TearDown() override {
        text.reset();
        atlas.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }

    // Hands out a copy, so a test can compare two blocks without holding pointers into the cache.
    // A null block fails the test but gives an empty one, so the caller can go on.
    TextBlock Render(const std::string& content, TextStyle style = {}) {
        const TextBlock* block = text->Render(content, style);
        EXPECT_NE(block, nullptr) << content;
        return block ? *block : TextBlock{};
    }

    FontLibrary fonts;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextureAtlas> atlas;
    std::unique_ptr<TextRenderer> text;
};

TEST_F(TextRendererTest, WordSpacingWidensOnlyTextWithSpaces) {
    TextStyle plain;
    TextStyle spaced = plain;
    spaced.WordSpacing = 50;  // half an em per space
    const int oneGap = Render("Roll dice", spaced).ContentWidth() - Render("Roll dice", plain).ContentWidth();
    // Spacing is in hundredths of an em: 50 at a pixel size of 40 adds 20 pixels. One pixel of
    // leeway allows for rounding.
    EXPECT_NEAR(oneGap, plain.PixelSize / 2, 1);
    const int twoGaps = Render("Roll the dice", spaced).ContentWidth() - Render("Roll the dice", plain).ContentWidth();
    EXPECT_NEAR(twoGaps, 2 * oneGap, 1);
    EXPECT_EQ(Render("Dice", spaced).ContentWidth(), Render("Dice", plain).ContentWidth());
    // Farsi labels get word spacing too.
    TextStyle farsi = plain;
    farsi.RightToLeft = true;
    TextStyle farsiSpaced = farsi;
    farsiSpaced.WordSpacing = 50;
    EXPECT_NEAR(Render("سلام دنیا", farsiSpaced).ContentWidth() - Render("سلام دنیا", farsi).ContentWidth(), oneGap, 1);
}

TEST_F(TextRendererTest, LinesBreakAtLineFeedsAndWrapBetweenWords) {
    struct Case {
        const char* Text;
        int WrapWidth;
        int Lines;
    };
    // A carriage return before the line feed adds no break of its own, and a line feed at the very
    // end opens an empty second line.
    const Case cases[] = {
        {"one line", 0, 1},
        {"two\nlines", 0, 2},
        {"two\r\nlines", 0, 2},
        {"ends with a break\n", 0, 2},
        {"a long sentence that cannot fit in a narrow label", 200, 5},
        {"a long sentence that cannot fit in a narrow label", 0, 1},
        // A single word wider than the label stays whole on its line.
        {"Unbreakablewordthatiswide", 50, 1},
        {"این یک جمله طولانی فارسی است که در برچسب جا نمی شود", 200, 5},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.WrapWidth = c.WrapWidth;
        const TextBlock block = Render(c.Text, style);
        // Wrapped counts hang on the glyph widths of the installed font, so they may differ by one
        // line; without wrapping the count is exact.
        EXPECT_NEAR(block.LineCount, c.Lines, c.WrapWidth > 0 ? 1 : 0) << c.Text;
        if (c.WrapWidth > 0 && block.LineCount > 1) {
            EXPECT_LE(block.ContentWidth(), c.WrapWidth) << c.Text;
        }
    }
}

TEST_F(TextRendererTest, OutlinedTextHasAnOutlineLayerAndRoomForIt) {
    TextStyle plain;
    TextStyle outlined = plain;
    outlined.Outline = 3;
    const TextBlock a = Render("Play", plain), b = Render("Play", outlined);
    EXPECT_FALSE(a.Outline);
    EXPECT_TRUE(b.Outline);
    EXPECT_EQ(b.Padding - a.Padding, 3);
}

TEST_F(TextRendererTest, SameTextIsRasterisedOnceAndIdleTextIsFreed) {
    const TextBlock* first = text->Render("Coins 120", {});
    // The same pointer means the cached block was returned and nothing was made anew.
    EXPECT_EQ(text->Render("Coins 120", {}), first);
    EXPECT_EQ(text->CachedCount(), 1u);
    // A changing counter leaves blocks behind that go once they are no longer drawn.
    for (int frame = 0; frame < 400; ++frame) {
        text->Render("Coins " + std::to_string(frame), {});
        text->EndFrame();
        fonts.EndFrame();
    }
    // The loop draws 400 different texts, one per frame. Fewer than 120 may remain, and the sum
    // below then shows that no picture stayed behind without its block.
    EXPECT_LT(text->CachedCount(), 120u);
    // Their pictures leave the shared texture with them.
    EXPECT_EQ(atlas->PagedCount() + atlas->OwnTextureCount(), static_cast<int>(text->CachedCount()));
}

TEST_F(TextRendererTest, NothingToDrawGivesNoBlock) {
    EXPECT_EQ(text->Render("", {}), nullptr);
    TextStyle zero;
    zero.PixelSize = 0;
    EXPECT_EQ(text->Render("Play", zero), nullptr);
}

TEST(FontLibraryTest, FontNamesPickFacesAndFilesStayInTheFontFolder) {
    FontLibrary fonts;
    if (!fonts.Available())
        GTEST_SKIP() << "fonts-noto-core is not installed";
    const std::filesystem::path dir = FontLibrary::DefaultDirectory;
    struct Case {
        const char* Name;
        const char* Latin;
        const char* Arabic;
    };
    const Case cases[] = {
        {"", "NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"},
        {"English", "NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"},
        {"Farsi Bold", "NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"},
        // The weight in a file's name holds for the other script's face too.
        {"NotoSansArabic-Bold.ttf", "NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"},
        {"../../../etc/passwd.ttf", "NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"},
    };
    TestSupport::LogCapture log;
    for (const Case& c : cases) {
        const FontChoice choice = fonts.Resolve(c.Name);
        // Comparing full paths also shows that a name with ../ in it does not lead out of the font
        // folder; it falls back to the regular faces.
        EXPECT_EQ(choice.Latin, dir / c.Latin) << c.Name;
        EXPECT_EQ(choice.Arabic, dir / c.Arabic) << c.Name;
    }
    // Drops what the cases above may have logged, so the single warning expected below belongs to
    // the three calls that follow: a repeated unknown name is not reported twice.
    log.Clear();
    fonts.Resolve("Comic Whatever");
    fonts.Resolve("Comic Whatever");
    EXPECT_EQ(fonts.Get(dir / "missing.ttf", 20), nullptr);
    EXPECT_EQ(log.Lines(Log::Level::Warning).size(), 1u);
}

} // namespace
} // namespace Quillmere::Engine::Sdl
