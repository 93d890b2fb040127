// How the window draws sprites beyond a plain stretch: sliced sprites keep their corners, a button held
// down is drawn pressed in, a shrinking sprite reuses the raster it has, and new pictures (the first frame's
// too) are made ahead or in the background rather than stopping a frame.

#include "WindowFixture.h"

#include "engine/sdl/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quillmere::Engine::Sdl::Testing {
namespace {

using SpriteDrawing = WindowFixture;

// The kit's button sprite (white, sliced, 256 × 96 with a border of 36) across a wide, low rectangle.
TEST_F(SpriteDrawing, ASlicedSpriteKeepsItsRoundCornersAndFillsItsMiddle) {
    auto* wide = Box("Wide", {10, 100}, {300, 50}, {1, 1, 1, 1});
    wide->SetSprite(MakeSprite("button"));
    ASSERT_GT(backend->Sprites().SliceBorder("button"), 0.0f);
    const CapturedPixels pixels = Draw();
    // The rounded corner leaves the very corner empty, while a stretched picture would not be round.
    EXPECT_TRUE(Near(At(pixels, 12, 148), Background, 40)) << Show(At(pixels, 12, 148));
    // The face reaches well along the rectangle: near both ends and in the middle it is light.
    for (float x : {40.0f, 160.0f, 280.0f}) {
        const Pixel face = At(pixels, x, 135);
        EXPECT_GT(face[0], 200) << x << " " << Show(face);
    }
}

TEST_F(SpriteDrawing, AButtonHeldDownIsDrawnSmallerAndDarkerUntilReleased) {
    auto* image = Box("Button", {100, 60}, {120, 120}, {1, 1, 1, 1});
    auto* button = image->GetNode()->AddComponent<Button>();
    const Pixel edgeBefore = At(Draw(), 102, 120);
    EXPECT_TRUE(Near(edgeBefore, {255, 255, 255, 255})) << Show(edgeBefore);

    button->OnPointerDown({});
    const CapturedPixels pressed = Draw();
    EXPECT_TRUE(Near(At(pressed, 102, 120), Background)) << "the edge moved in: " << Show(At(pressed, 102, 120));
    const Pixel middle = At(pressed, 160, 120);
    EXPECT_LT(middle[0], 230) << "darker while held: " << Show(middle);
    EXPECT_GT(middle[0], 150) << Show(middle);

    button->OnPointerUp({});
    EXPECT_TRUE(Near(At(Draw(), 102, 120), {255, 255, 255, 255}));
}

TEST_F(SpriteDrawing, AShrinkingSpriteIsDrawnFromTheRasterItHasUpToHalfItsSize) {
    SpriteCache& sprites = backend->Sprites();
    const int first = sprites.Get("coin", 128, 128).Width;
    ASSERT_GE(first, 128);
    const auto made = sprites.MadeCount();
    for (int size : {120, 100, 80, 70})
        EXPECT_TRUE(sprites.Get("coin", size, size).Texture);
    EXPECT_EQ(sprites.MadeCount(), made);
    // Far smaller, or larger, it is rasterised anew so that it stays sharp: in the background, the raster
    // it has standing in until the new one is taken in.
    EXPECT_EQ(sprites.Get("coin", 40, 40).Width, first);
    EXPECT_EQ(sprites.Get("coin", 200, 200).Width, first);
    sprites.WaitForBackgroundRasters();
    EXPECT_EQ(sprites.MadeCount(), made + 2);
    EXPECT_LT(sprites.Get("coin", 40, 40).Width, 64);
    EXPECT_GE(sprites.Get("coin", 200, 200).Width, 200);
    EXPECT_EQ(sprites.MadeCount(), made + 2);
}

TEST_F(SpriteDrawing, ASpriteGrowingOnScreenIsDrawnEveryFrameAndEndsSharp) {
    // A popup's window scaling in: every frame shows it, and no frame waits for a larger raster.
    auto* window = Box("Window", {20, 20}, {20, 20}, {1, 1, 1, 1});
    window->SetSprite(MakeSprite("coin"));
    const auto made = backend->Sprites().MadeCount();
    int size = 20;
    for (; size <= 200; size = size * 13 / 10) {
        window->GetNode()->Rect().SizeDelta = {static_cast<float>(size), static_cast<float>(size)};
        const CapturedPixels pixels = Draw();
        const Pixel middle = At(pixels, 20 + size * 0.5f, 20 + size * 0.5f);
        EXPECT_FALSE(Near(middle, Background, 40)) << "at size " << size << ": " << Show(middle);
        backend->Sprites().EndFrame();
    }
    backend->Sprites().WaitForBackgroundRasters();
    EXPECT_GT(backend->Sprites().MadeCount(), made + 1);
    const int last = size * 10 / 13;
    EXPECT_GE(backend->Sprites().Get("coin", last, last).Width, last);
}

using SpriteReadiness = WindowFixture;

// A window that opens later (hidden now) has its pictures made behind the screen shown, so that the frame it
// first appears in rasterises nothing.
TEST_F(SpriteReadiness, AHiddenElementsPicturesAreMadeBeforeItShows) {
    auto* hidden = Box("Hidden", {40, 40}, {160, 160}, {1, 1, 1, 1});
    hidden->SetSprite(MakeSprite("board"));
    hidden->GetNode()->SetActive(false);
    SpriteCache& sprites = backend->Sprites();
    Draw();
    backend->Scene().Prepare(world.GetWorld());
    sprites.WaitForBackgroundRasters();
    const auto made = sprites.MadeCount();
    hidden->GetNode()->SetActive(true);
    const CapturedPixels pixels = Draw();
    EXPECT_EQ(sprites.MadeCount(), made) << "nothing is rasterised in the frame the element shows";
    EXPECT_FALSE(Near(At(pixels, 120, 120), Background, 20)) << Show(At(pixels, 120, 120));

    // Made ready, it stays while the screen lives, even unused for longer than an idle sprite is kept.
    hidden->GetNode()->SetActive(false);
    for (int k = 0; k < 200; ++k)
        sprites.Get("avatar_" + std::to_string(k % 16), 20 + k, 20 + k);
    sprites.WaitForBackgroundRasters();
    ASSERT_GT(sprites.TextureCount(), 128u) << "enough textures for the idle ones to be freed";
    for (int frame = 0; frame < 1000; ++frame)
        sprites.EndFrame();
    const auto before = sprites.MadeCount();
    hidden->GetNode()->SetActive(true);
    Draw();
    EXPECT_EQ(sprites.MadeCount(), before);
}

// The pictures a window shows first are made while its renderer is being made: the first frame rasterises
// nothing, and what is hidden then waits for its turn.
TEST_F(SpriteReadiness, TheFirstFramesPicturesAreMadeWhileTheRendererIsBeingMade) {
    backend.reset();
    backend = std::make_unique<SdlBackend>(world.GetWorld());
    ASSERT_TRUE(backend->OpenWindow(Settings(static_cast<int>(Screen.x), static_cast<int>(Screen.y))));
    Box("Shown", {40, 40}, {160, 160}, {1, 1, 1, 1})->SetSprite(MakeSprite("board"));
    auto* hidden = Box("Hidden", {220, 40}, {80, 80}, {1, 1, 1, 1});
    hidden->SetSprite(MakeSprite("coin"));
    hidden->GetNode()->SetActive(false);
    ASSERT_TRUE(backend->StartRenderer());
    SpriteCache& sprites = backend->Sprites();
    EXPECT_EQ(sprites.MadeCount(), 1u) << "the shown picture, and not the hidden one";
    const CapturedPixels pixels = Draw();
    EXPECT_EQ(sprites.MadeCount(), 1u) << "nothing is rasterised in the first frame";
    EXPECT_FALSE(Near(At(pixels, 120, 120), Background, 20)) << Show(At(pixels, 120, 120));
}

// Many new pictures at once (a popup full of them): the frame rasterises on the spot only for a while and
// the rest come in the background, none of them drawn as a missing picture meanwhile.
TEST_F(SpriteReadiness, NewSpritesBeyondTheFramesShareAreMadeInTheBackground) {
    SpriteCache& sprites = backend->Sprites();
    sprites.EndFrame();
    std::vector<std::string> names;
    for (int k = 0; k < 16; ++k)
        names.push_back("avatar_" + std::to_string(k));
    int empty = 0;
    for (const std::string& name : names)
        if (!sprites.Get(name, 900, 900).Texture)
            ++empty;
    EXPECT_GT(empty, 0) << "sixteen large rasters fit the frame's share";
    EXPECT_EQ(sprites.TakeDeferredCount(), empty);
    EXPECT_TRUE(sprites.MissingNames().empty());
    sprites.WaitForBackgroundRasters();
    sprites.EndFrame();
    for (const std::string& name : names)
        EXPECT_TRUE(sprites.Get(name, 900, 900).Texture) << name;
}

} // namespace
} // namespace Quillmere::Engine::Sdl::Testing
