/*
 * Draws labels in a 320 x 240 window and checks the captured pixels. A test creates a label on the
 * fixture's layer, calls Draw and measures the box around the bright pixels with FindInk, in
 * window coordinates with rows growing downwards. Where labels are tried in turn, the old one is
 * destroyed and the world stepped before the next. The growing label is also checked through the
 * renderer's count of cached texts.
 */
#include "WindowFixture.h"

#include "engine/sdl/TextRenderer.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Engine::Sdl::Testing {
namespace {

// The columns and rows of a region that hold bright (text) pixels.
struct Ink {
    // Bounds are inclusive, and -1 means nothing was found; the four are set together, so testing
    // Left is enough.
    int Left = -1, Right = -1, Top = -1, Bottom = -1;
    bool Any() const { return Left >= 0; }
};

Ink FindInk(const CapturedPixels& pixels, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Pixel p = pixels.At(x, y);
            // A pixel counts as ink from an average of 128 per channel, which drops a dark
            // background and the faint edges of glyphs.
            if (p[0] + p[1] + p[2] < 3 * 128)
                continue;
            // The first hit sets all four bounds; taking the minimum with the starting -1 would
            // leave Left and Top at -1.
            if (!ink.Any()) {
                ink = {x, x, y, y};
                continue;
            }
            ink.Left = std::min(ink.Left, x);
            ink.Right = std::max(ink.Right, x);
            ink.Top = std::min(ink.Top, y);
            ink.Bottom = std::max(ink.Bottom, y);
        }
    return ink;
}

class LabelRender : public WindowFixture {
protected:
    // A label over the middle of the screen: window columns 20..300, rows 90..150.
    TextLabel* Label(const std::string& text, TextAlignment alignment, bool rightToLeft, const std::string& font) {
        Node* node = layer->CreateChild("Label");
        node->Rect() = RectTransform::Centered({280, 60});
        auto* label = node->AddComponent<TextLabel>(text);
        label->SetAlignment(alignment);
        label->SetRightToLeft(rightToLeft);
        label->SetFont(font);
        label->SetFontSize(28);
        return label;
    }
};

TEST_F(LabelRender, LabelsSitWhereTheirAlignmentPutsThem) {
    struct Case {
        const char* Name;
        const char* Text;
        TextAlignment Alignment;
        bool RightToLeft;
        const char* Font;
        HorizontalAlignment Expected;
    };
    const Case cases[] = {
        {"English left", "Play", TextAlignment::Left, false, "NotoSans-Regular", HorizontalAlignment::Left},
        {"English right", "Play", TextAlignment::Right, false, "NotoSans-Regular", HorizontalAlignment::Right},
        {"English centre", "Play", TextAlignment::Center, false, "NotoSans-Regular", HorizontalAlignment::Center},
        // A Farsi label mirrored to the right, as localisation does.
        {"Farsi mirrored right", "سلام دنیا", TextAlignment::Right, true, "NotoSansArabic-Regular",
            HorizontalAlignment::Right},
        {"Farsi mirrored right, top", "سلام دنیا", TextAlignment::TopRight, true, "NotoSansArabic-Regular",
            HorizontalAlignment::Right},
        {"Farsi left", "سلام دنیا", TextAlignment::Left, true, "NotoSansArabic-Regular", HorizontalAlignment::Left},
        {"Farsi with Latin and digits", "امتیاز Dice 120", TextAlignment::Right, true, "Farsi",
            HorizontalAlignment::Right},
    };
    for (const Case& c : cases) {
        TextLabel* label = Label(c.Text, c.Alignment, c.RightToLeft, c.Font);
        const CapturedPixels pixels = Draw();
        Node::Destroy(label->GetNode());
        world.StepFrame();
        // The search covers the full width and ten rows above and below the rectangle, so text
        // that strays outside is found rather than cut off.
        const Ink ink = FindInk(pixels, 0, 80, 320, 160);
        ASSERT_TRUE(ink.Any()) << c.Name << ": nothing drawn";
        EXPECT_GT(ink.Right - ink.Left, 30) << c.Name;
        // Ink from column 22 to 90 gives a left gap of 2 and a right gap of 210, which passes as
        // left aligned.
        const int leftGap = ink.Left - 20, rightGap = 300 - ink.Right;
        switch (c.Expected) {
        case HorizontalAlignment::Left:
            EXPECT_LT(leftGap, 8) << c.Name;
            EXPECT_GT(rightGap, 60) << c.Name;
            break;
        case HorizontalAlignment::Right:
            EXPECT_LT(rightGap, 8) << c.Name;
            EXPECT_GT(leftGap, 60) << c.Name;
            break;
        case HorizontalAlignment::Center: EXPECT_NEAR(leftGap, rightGap, 6) << c.Name; break;
        }
        EXPECT_GE(ink.Left, 18) << c.Name << ": drawn outside its rectangle";
        EXPECT_LE(ink.Right, 302) << c.Name << ": drawn outside its rectangle";
    }
}

TEST_F(LabelRender, VerticalAlignmentMovesTheText) {
    std::vector<std::pair<TextAlignment, Ink>> found;
    for (TextAlignment alignment : {TextAlignment::TopLeft, TextAlignment::Left, TextAlignment::BottomLeft,
             TextAlignment::BaselineLeft}) {
        // None of these letters reaches below the baseline, so the lowest ink row marks the
        // baseline itself.
        TextLabel* label = Label("Hxh", alignment, false, "");
        const CapturedPixels pixels = Draw();
        Node::Destroy(label->GetNode());
        world.StepFrame();
        found.emplace_back(alignment, FindInk(pixels, 0, 60, 320, 180));
        ASSERT_TRUE(found.back().second.Any());
    }
    // The indexes follow the order of the alignment list above; changing one means changing the
    // other.
    const Ink top = found[0].second, middle = found[1].second, bottom = found[2].second, baseline = found[3].second;
    EXPECT_LT(top.Top, middle.Top);
    EXPECT_LT(middle.Top, bottom.Top);
    EXPECT_GE(top.Top, 90);
    EXPECT_LE(bottom.Bottom, 150);
    // On the baseline, the letters stand on the rectangle's middle row.
    EXPECT_NEAR(baseline.Bottom, 120, 2);
}

TEST_F(LabelRender, OutlineMaterialDrawsADarkRimBehindTheText) {
    // On a white box, so the black outline shows.
    Box("Paper", {0, 0}, {320, 240}, {1, 1, 1, 1});
    TextLabel* label = Label("O", TextAlignment::Center, false, "NotoSans-Bold");
    label->SetFontSize(80);
    // White text on white paper leaves no dark pixel, so dark ones in the second capture must come
    // from the outline.
    label->SetColor({1, 1, 1, 1});
    const CapturedPixels plain = Draw();
    label->SetOutlineMaterial("NotoSans Black Outline");
    const CapturedPixels outlined = Draw();
    int darkPlain = 0, darkOutlined = 0;
    for (int y = 60; y < 180; ++y)
        for (int x = 100; x < 220; ++x) {
            darkPlain += plain.At(x, y)[0] < 60;
            darkOutlined += outlined.At(x, y)[0] < 60;
        }
    EXPECT_EQ(darkPlain, 0);
    EXPECT_GT(darkOutlined, 100);
}

TEST_F(LabelRender, AGrowingLabelIsMadeAtSizeStepsAndSharpOnceItStops) {
    // A result banner popping in: its scale goes from a third to the full size over 31 frames.
    TextLabel* label = Label("Victory", TextAlignment::Center, false, "");
    label->SetFontSize(40);
    TextRenderer& text = backend->Text();
    Ink previous;
    for (int step = 0; step <= 30; ++step) {
        // Runs from 1/3 at step 0 over 2/3 at step 15 to 1 at step 30, so the font size of 40 is
        // shown at about 13 up to 40 pixels.
        const float scale = 1.0f / 3 + step * (2.0f / 3) / 30;
        label->GetNode()->SetScale({scale, scale, 1});
        const Ink ink = FindInk(Draw(), 0, 0, 320, 240);
        ASSERT_TRUE(ink.Any()) << "step " << step;
        // The + 1 allows one pixel of shrinking between steps. The first step compares with an
        // empty Ink, whose width comes out as 0.
        EXPECT_GE(ink.Right - ink.Left + 1, previous.Right - previous.Left) << "it grows at step " << step;
        previous = ink;
    }
    // 31 sizes drawn from a handful of texts.
    EXPECT_LE(text.CachedCount(), 12u);
    const std::size_t growing = text.CachedCount();
    // The scale is the same as in the last step, so this frame makes one more text at the label's
    // exact size; the frame after finds it cached.
    Draw();
    EXPECT_EQ(text.CachedCount(), growing + 1) << "made at its own size once it keeps it";
    Draw();
    EXPECT_EQ(text.CachedCount(), growing + 1);
}

TEST_F(LabelRender, HiddenLabelsAndEmptyTextsDrawNothing) {
    // Three ways to be invisible share one capture: an inactive node, an empty text and an alpha
    // of 0. The whole window is searched, so ink from one of them is enough to fail.
    Label("Play", TextAlignment::Center, false, "")->GetNode()->SetActive(false);
    Label("", TextAlignment::Center, false, "");
    auto* transparent = Label("Play", TextAlignment::Center, false, "");
    transparent->SetAlpha(0);
    const CapturedPixels pixels = Draw();
    EXPECT_FALSE(FindInk(pixels, 0, 0, 320, 240).Any());
}

} // namespace
} // namespace Quillmere::Engine::Sdl::Testing
