/*
 * Builds small scenes of UI nodes in a 320 by 240 window and checks the pixels that come out. A
 * test places boxes in screen coordinates, Draw() renders the world once and reads the window
 * back, and At() turns a screen point with y growing upward into a window row. State must be set
 * before Draw(), since the captured pixels are a copy that later changes do not reach. The
 * screenshot tests step whole frames instead, because the backend takes its pictures while the
 * world runs.
 */
#include "WindowFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/sdl/SpriteCache.h"
#include "tests/support/LogCapture.h"

#include <SDL_image.h>

namespace Quillmere::Engine::Sdl::Testing {
namespace {

constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Pixel RedPixel{255, 0, 0, 255};
constexpr Pixel BluePixel{0, 0, 255, 255};
constexpr Pixel WhitePixel{255, 255, 255, 255};

using SceneRender = WindowFixture;

TEST_F(SceneRender, ImagesShowWhereTheyAreAndHiddenOnesDoNot) {
    Box("Red", {20, 20}, {60, 40}, Red);
    Box("Hidden", {100, 20}, {60, 40}, Green)->GetNode()->SetActive(false);
    Box("Disabled", {180, 20}, {60, 40}, Green)->SetEnabled(false);
    // A hidden parent hides its children.
    Node* hiddenParent = Element("HiddenParent", {20, 80}, {60, 40});
    // The child's place counts from its parent's corner, so it would cover x 20..80 and y 80..120;
    // the probe at (50, 100) is its middle and would read green if it were drawn.
    Box("Child", {0, 0}, {60, 40}, Green, hiddenParent);
    hiddenParent->SetActive(false);
    // Anchored at the top: y grows upward on the screen and downward in the window.
    Node* top = layer->CreateChild("Top");
    // The last two pairs are the offset and the size: the box hangs 10 below the top edge, centred
    // on x 160, and covers x 140..180 and y 210..230.
    top->Rect() = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {40, 20}};
    top->AddComponent<Image>()->SetColor(Blue);
    // Half transparent white over the background.
    Box("Faint", {260, 20}, {40, 40}, {1, 1, 1, 0.5f});

    const CapturedPixels pixels = Draw();
    struct Probe {
        const char* What;
        Vec2 At;
        Pixel Expected;
    };
    // Each point is the middle of its box, so a hidden one that drew after all would show green.
    // The half transparent value is the mean of white and the background: (255 + 23) / 2 = 139 for
    // red, and likewise 140 and 145.
    const Probe probes[] = {
        {"red box", {50, 40}, RedPixel},
        {"inactive node", {130, 40}, Background},
        {"disabled image", {210, 40}, Background},
        {"child of an inactive node", {50, 100}, Background},
        {"top-anchored box", {160, 220}, BluePixel},
        {"outside every box", {160, 120}, Background},
        {"half transparent", {280, 40}, {139, 140, 145, 255}},
    };
    for (const Probe& probe : probes) {
        const Pixel got = At(pixels, probe.At.x, probe.At.y);
        EXPECT_TRUE(Near(got, probe.Expected)) << probe.What << ": " << Show(got);
    }
    // The top box's window rows: 10..30 pixels from the top.
    EXPECT_TRUE(Near(pixels.At(160, 12), BluePixel));
    // Reads by window row, without the flip in At(): the box ends at row 30, so row 34 must be
    // background again.
    EXPECT_TRUE(Near(pixels.At(160, 34), Background));
}

TEST_F(SceneRender, LaterSiblingsAndHigherLayersDrawInFront) {
    Box("Back", {20, 20}, {100, 100}, Red);
    Box("Front", {60, 60}, {100, 100}, Blue);
    Node* upper = world.Root().CreateChild("Upper");
    // The layers are made and filled out of drawing order on purpose: the box on the default layer
    // comes last, yet green from order 5 must cover it.
    upper->AddComponent<DrawLayer>(5);
    Node* lower = world.Root().CreateChild("Lower");
    lower->AddComponent<DrawLayer>(-5);
    Box("OnUpper", {200, 20}, {60, 60}, Green, upper);
    Box("OnLower", {200, 20}, {100, 100}, Red, lower);
    // The default layer (order 0) lies between them.
    Box("OnDefault", {220, 40}, {80, 80}, Blue);

    const CapturedPixels pixels = Draw();
    EXPECT_TRUE(Near(At(pixels, 40, 40), RedPixel));
    EXPECT_TRUE(Near(At(pixels, 100, 100), BluePixel)) << Show(At(pixels, 100, 100));
    // All three layers' boxes cover (230, 50), so the highest order wins; (280, 100) lies outside
    // the green box and shows the default layer over the lower one.
    EXPECT_TRUE(Near(At(pixels, 230, 50), {0, 255, 0, 255})) << Show(At(pixels, 230, 50));
    EXPECT_TRUE(Near(At(pixels, 280, 100), BluePixel)) << Show(At(pixels, 280, 100));
}

TEST_F(SceneRender, FilledImagesShowOnlyTheirFill) {
    auto* bar = Box("Bar", {20, 20}, {200, 20}, {1, 1, 1, 1});
    bar->SetType(Image::ImageType::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    // The bar spans x 20..220, so half a fill ends at x 120: x 60 is filled and x 180 is not.
    bar->SetFillAmount(0.5f);
    auto* dial = Box("Dial", {240, 20}, {60, 60}, {1, 1, 1, 1});
    dial->SetType(Image::ImageType::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillOrigin(0);
    dial->SetFillAmount(0.25f);

    const CapturedPixels pixels = Draw();
    EXPECT_TRUE(Near(At(pixels, 60, 30), WhitePixel));
    EXPECT_TRUE(Near(At(pixels, 180, 30), Background));
    // A quarter from the bottom, clockwise: the lower-left quarter of the dial.
    EXPECT_TRUE(Near(At(pixels, 255, 35), WhitePixel));
    // The dial's centre is (270, 50). These two points lie in its lower-right and upper-left
    // quarters, which catches a fill that runs the wrong way or starts at another side.
    EXPECT_TRUE(Near(At(pixels, 285, 35), Background));
    EXPECT_TRUE(Near(At(pixels, 255, 65), Background));
}

TEST_F(SceneRender, SpritesAreDrawnTintedAtTheirPlace) {
    auto* coin = Box("Coin", {20, 20}, {80, 80}, {1, 1, 1, 1});
    coin->SetSprite(MakeSprite("coin"));
    auto* tinted = Box("Tinted", {120, 20}, {80, 80}, {0, 0, 1, 1});
    tinted->SetSprite(MakeSprite("coin"));

    // The coin's box is centred on (60, 60) with a half width of 40, so (60, 92) is 32 above the
    // centre, near the rim. The tinted box is the same picture 100 to the right. Limits stand in
    // for exact colours because the shade comes from the artwork.
    const CapturedPixels pixels = Draw();
    // The coin's rim, between its outer edge and its inner ring: plain gold.
    const Pixel gold = At(pixels, 60, 92);
    EXPECT_GT(gold[0], 180) << Show(gold);
    EXPECT_GT(gold[1], 120) << Show(gold);
    EXPECT_LT(gold[2], 80) << Show(gold);
    // A blue tint keeps only the blue part of the gold.
    const Pixel blue = At(pixels, 160, 92);
    EXPECT_LT(blue[0], 10) << Show(blue);
    EXPECT_LT(blue[1], 10) << Show(blue);
    // The coin is round: its box's corner stays background.
    EXPECT_TRUE(Near(At(pixels, 22, 22), Background));
    // A name that was not found would be drawn as a placeholder, so this confirms that the pixels
    // above came from the real sprite.
    EXPECT_TRUE(backend->Sprites().MissingNames().empty());
}

TEST_F(SceneRender, GraphicsInARowGoInOneDrawCallUntilTheClipChanges) {
    // Sprites and plain boxes alternate, so the single batch expected below holds only if a change
    // between the two does not start a new draw call.
    for (int i = 0; i < 6; ++i) {
        Box("Coin", {10.0f + 40.0f * i, 20}, {30, 30}, {1, 1, 1, 1})->SetSprite(MakeSprite("coin"));
        Box("Plain", {10.0f + 40.0f * i, 60}, {30, 10}, Red);
    }
    CapturedPixels pixels = Draw();
    EXPECT_EQ(backend->Scene().BatchCount(), 1);
    EXPECT_TRUE(Near(At(pixels, 15, 65), RedPixel));
    EXPECT_GT(At(pixels, 25, 47)[0], 180) << "a coin drawn in its first frame shows";

    Node* view = Element("View", {20, 100}, {100, 50});
    view->AddComponent<ScrollView>();
    // The content runs from x 20 to 320 while the view ends at x 120. Without the clip, the point
    // at x 200 would be blue.
    Box("Inside", {0, 0}, {300, 20}, Blue, view);
    pixels = Draw();
    EXPECT_EQ(backend->Scene().BatchCount(), 2);
    EXPECT_TRUE(Near(At(pixels, 60, 110), BluePixel));
    EXPECT_TRUE(Near(At(pixels, 200, 110), Background)) << "the clip holds for the joined draw";
}

TEST_F(SceneRender, AnOpaqueBackdropCoversWhatIsBehindItAndStillFades) {
    // A picture too large for the shared pages, without a see-through pixel.
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(600 * 600 * 4);
    for (std::size_t i = 0; i < pixels->size(); i += 4) {
        (*pixels)[i + 1] = 200;
        (*pixels)[i + 3] = 255;
    }
    // The source keeps its own reference to the buffer, so the pixels live as long as it does.
    // Other names get an empty view.
    backend->Sprites().SetPixelSource([pixels](std::string_view name) {
        return name == "backdrop" ? PixelView{600, 600, pixels->data(), pixels} : PixelView{};
    });
    Box("Behind", {0, 0}, {320, 240}, Red);
    auto* backdrop = Box("Backdrop", {0, 0}, {320, 240}, {1, 1, 1, 1});
    backdrop->SetSprite(MakeSprite("backdrop"));
    EXPECT_TRUE(Near(At(Draw(), 160, 120), {0, 200, 0, 255}));
    // Once the backdrop fades, the red box must be drawn again: half of red 255 and half of green
    // 200 give (128, 100, 0). Were the box still left out, red would be only about 12, half of the
    // background's 23.
    backdrop->SetColor({1, 1, 1, 0.5f});
    const Pixel faded = At(Draw(), 160, 120);
    EXPECT_TRUE(Near(faded, {128, 100, 0, 255}, 12)) << Show(faded);
}

TEST_F(SceneRender, MissingSpriteIsAPlaceholderReportedOncePerName) {
    TestSupport::LogCapture log;
    // The repeated name must be reported once, and a path that climbs out of its directory counts
    // as missing although it ends in the name of a real sprite. That makes two names for three
    // images.
    for (const char* name : {"no_such_sprite", "no_such_sprite", "../assets/sprites/coin"}) {
        auto* image = Box(name, {20, 20}, {100, 60}, {1, 1, 1, 1});
        image->SetSprite(MakeSprite(name));
    }
    // Drawn twice, so that a warning repeated in a later frame would raise the count.
    Draw();
    const CapturedPixels pixels = Draw();

    EXPECT_EQ(log.Lines(Log::Level::Warning).size(), 2u);
    EXPECT_EQ(backend->Sprites().MissingNames().size(), 2u);
    const Pixel placeholder = At(pixels, 30, 50);
    EXPECT_GT(placeholder[0], 100) << Show(placeholder);
    EXPECT_LT(placeholder[1], 60) << Show(placeholder);
    EXPECT_GT(placeholder[2], 100) << Show(placeholder);
}

TEST_F(SceneRender, ScrollViewportClipsItsContent) {
    Node* view = Element("View", {20, 20}, {100, 100});
    view->AddComponent<ScrollView>();
    // The content starts 50 left of the view and covers x -30..270, so it would reach both outer
    // probes if it were not clipped to x 20..120.
    Box("Content", {-50, 0}, {300, 60}, Red, view);

    const CapturedPixels pixels = Draw();
    EXPECT_TRUE(Near(At(pixels, 60, 40), RedPixel));
    EXPECT_TRUE(Near(At(pixels, 10, 40), Background)) << "left of the viewport";
    EXPECT_TRUE(Near(At(pixels, 200, 40), Background)) << "right of the viewport";
}

TEST_F(SceneRender, ScreenshotIsSavedOnceItsTimeHasCome) {
    Box("Red", {20, 20}, {60, 40}, Red);
    // The test does not create the "shots" directory, so saving has to.
    const auto file = Scratch() / "shots" / "scene.png";
    backend->ScheduleScreenshot(file, 0.05);
    world.StepFrames(2);  // 0.033 s
    EXPECT_FALSE(std::filesystem::exists(file));
    world.StepFrames(2);  // 0.067 s
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(backend->ScreenshotPending());
    EXPECT_EQ(backend->ScreenshotsTaken(), 1);

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A loaded PNG may have another pixel layout; RGBA32 fixes the byte order as red, green, blue,
    // alpha, which the indexing below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 320);
    EXPECT_EQ(rgba->h, 240);
    // Row 200 from the top is screen y 40, the middle of the box. Rows are stepped by the pitch,
    // since a surface may pad them.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + 200 * rgba->pitch;
    EXPECT_TRUE(Near({row[50 * 4], row[50 * 4 + 1], row[50 * 4 + 2], 255}, RedPixel));
    SDL_FreeSurface(rgba);
}

TEST_F(SceneRender, ScreenshotThatCannotBeWrittenIsReported) {
    // /dev/null is not a directory, so no directory can be made below it, whatever rights the test
    // runs with.
    backend->RequestScreenshot("/dev/null/inside/a/file.png");
    world.StepFrame();
    ASSERT_TRUE(backend->LastScreenshotError());
    EXPECT_EQ(*backend->LastScreenshotError(), ScreenshotError::NoDirectory);
    EXPECT_EQ(backend->ScreenshotsTaken(), 0);
}

} // namespace
} // namespace Quillmere::Engine::Sdl::Testing
