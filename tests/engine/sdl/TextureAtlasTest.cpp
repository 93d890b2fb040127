/*
 * Packs plain pictures into an atlas, draws them and reads a pixel back to prove that their
 * texture coordinates point at the right one. Small pictures share pages while there is room;
 * large ones, or those beyond the page limit, get textures of their own. The drawing tests add
 * first, then upload, then draw. The atlas is local to the test, so it is gone before the fixture
 * destroys the renderer.
 */
#include "engine/sdl/TextureAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Quillmere::Engine::Sdl {
namespace {

// An atlas on a software renderer over a plain surface: no window or display needed.
class TextureAtlasTest : public testing::Test {
protected:
    void SetUp() override {
        // The format matches the 0xAARRGGBB values given to Plain, so a pixel read from the
        // surface compares directly with the colour that went in.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }

    static std::vector<std::uint32_t> Plain(int width, int height, std::uint32_t argb) {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb);
    }

    // Draws the image over the whole target and reads the middle pixel back.
    std::uint32_t DrawnMiddle(const AtlasImage& image) {
        // Cleared to black first, so a picture that fails to draw shows up as black and not as the
        // one before.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Color white{255, 255, 255, 255};
        const UvRect& uv = image.Uv;
        const SDL_Vertex quad[] = {{{0, 0}, white, {uv.U0, uv.V0}}, {{64, 0}, white, {uv.U1, uv.V0}},
            {{64, 64}, white, {uv.U1, uv.V1}}, {{0, 0}, white, {uv.U0, uv.V0}}, {{64, 64}, white, {uv.U1, uv.V1}},
            {{0, 64}, white, {uv.U0, uv.V1}}};
        SDL_RenderGeometry(renderer, image.Texture, quad, 6, nullptr, 0);
        // Presenting runs the queued drawing; before it the surface may still hold old pixels.
        // Rows are 64 pixels of 4 bytes without padding, so the middle is at 32 * 64 + 32 = 2080,
        // and alpha is forced to full.
        SDL_RenderPresent(renderer);
        return static_cast<const std::uint32_t*>(surface->pixels)[32 * 64 + 32] | 0xFF000000u;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(TextureAtlasTest, PicturesShareAPageAndEachDrawsAsItself) {
    TextureAtlas atlas(renderer, 256);
    const auto red = Plain(10, 10, 0xFFFF0000u), green = Plain(12, 8, 0xFF00FF00u);
    const AtlasImage a = atlas.Add(red.data(), 10, 10), b = atlas.Add(green.data(), 12, 8);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a.Texture, b.Texture);
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_EQ(atlas.PagedCount(), 2);
    EXPECT_EQ(b.Width, 12);
    EXPECT_GT(a.Uv.U1, a.Uv.U0);
    atlas.Upload();
    EXPECT_EQ(DrawnMiddle(a), 0xFFFF0000u);
    EXPECT_EQ(DrawnMiddle(b), 0xFF00FF00u);
    EXPECT_EQ(DrawnMiddle(atlas.White()), 0xFFFFFFFFu);
}

TEST_F(TextureAtlasTest, LargePicturesAndPicturesBeyondFullPagesGetTexturesOfTheirOwn) {
    TextureAtlas atlas(renderer, 64, 1);
    const auto big = Plain(40, 40, 0xFF0000FFu), small = Plain(20, 20, 0xFFFF0000u);
    const AtlasImage large = atlas.Add(big.data(), 40, 40);
    // It would fit an empty 64-pixel page, yet it counts as large; -1 marks a texture of its own.
    EXPECT_EQ(large.Page, -1);
    std::vector<AtlasImage> images;
    // Twelve pictures of 20 x 20 cover 4800 pixels, more than the 4096 of the single 64 x 64 page
    // allowed, so some must overflow.
    for (int i = 0; i < 12; ++i)
        images.push_back(atlas.Add(small.data(), 20, 20));
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_GT(atlas.OwnTextureCount(), 1);
    atlas.Upload();
    for (const AtlasImage& image : images)
        ASSERT_EQ(DrawnMiddle(image), 0xFFFF0000u) << "page " << image.Page;
    EXPECT_EQ(DrawnMiddle(large), 0xFF0000FFu);

    // Freed room on the page is used again instead of another texture of its own.
    const int own = atlas.OwnTextureCount();
    for (const AtlasImage& image : images)
        atlas.Remove(image);
    atlas.Remove(large);
    EXPECT_EQ(atlas.OwnTextureCount(), 0);
    EXPECT_EQ(atlas.PagedCount(), 0);
    EXPECT_EQ(atlas.Add(small.data(), 20, 20).Page, 0);
    EXPECT_GT(own, 0);
}

TEST_F(TextureAtlasTest, NothingToCopyGivesNoImage) {
    TextureAtlas atlas(renderer);
    const std::uint32_t pixel = 0;
    EXPECT_FALSE(atlas.Add(nullptr, 4, 4));
    EXPECT_FALSE(atlas.Add(&pixel, 0, 1));
    EXPECT_FALSE(atlas.Add(static_cast<SDL_Surface*>(nullptr)));
    // Removing an empty image must do nothing; returning is the whole check.
    atlas.Remove({});
}

} // namespace
} // namespace Quillmere::Engine::Sdl
