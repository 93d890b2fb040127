#pragma once
// Pictures drawn by the scene share a few large textures (pages), so that consecutive draws use one texture
// and the renderer sends them together: with a software rasteriser every change of texture costs about as
// much as drawing a screenful of pixels. Each picture keeps a one-pixel border copied from its edge, so
// filtering never reads a neighbour. Pictures too large for a page, or arriving when every page is full,
// get a texture of their own; callers see no difference.
//
// A picture added to a page reaches the texture when Upload runs, which the renderer does before it sends
// the frame's first draw: changing a texture that draws already sent still use would make the renderer
// wait for them to finish.

#include "engine/sdl/AtlasPacker.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Quillmere::Engine::Sdl {

// The part of a texture a picture takes, in texture fractions, rows top first.
struct UvRect {
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
    friend bool operator==(const UvRect&, const UvRect&) = default;
};

struct AtlasImage {
    SDL_Texture* Texture = nullptr;
    UvRect Uv;
    // The picture's size in pixels.
    int Width = 0;
    int Height = 0;
    // Where it lives: a page and a place on it, or no page for a texture of its own.
    int Page = -1;
    AtlasSlot Slot;
    // A texture of its own with no see-through pixel: drawn without blending while it is not faded.
    bool Opaque = false;
    explicit operator bool() const { return Texture != nullptr; }
};

class TextureAtlas {
public:
    static constexpr int DefaultPageSide = 1024;
    static constexpr int DefaultMaxPages = 6;

    explicit TextureAtlas(SDL_Renderer* renderer, int pageSide = DefaultPageSide, int maxPages = DefaultMaxPages);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies the picture in (for a page, at the next Upload); an empty image when no texture can be made.
    AtlasImage Add(SDL_Surface* surface);
    // Pixels as 0xAARRGGBB words, rows top first.
    AtlasImage Add(const std::uint32_t* argb, int width, int height);
    // Frees the picture's place (or its own texture). Images must not be used afterwards.
    void Remove(const AtlasImage& image);
    // Sends the pictures added since the last call to their pages.
    void Upload();
    // A white pixel on the first page, for plain rectangles drawn without breaking a run of pictures.
    AtlasImage White();

    SDL_Renderer* Renderer() const { return renderer; }
    // For an atlas made before its renderer: given once, before the first picture is added.
    void SetRenderer(SDL_Renderer* sdlRenderer) { renderer = sdlRenderer; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    // Pictures that live on a page, and those with a texture of their own.
    int PagedCount() const;
    int OwnTextureCount() const { return ownTextures; }

private:
    struct Page {
        SDL_Texture* Texture = nullptr;
        AtlasPacker Packer;
    };
    struct PendingUpload {
        int Page;
        AtlasSlot Slot; // the border included
        std::vector<std::uint32_t> Pixels;
    };

    AtlasImage OwnTexture(const std::uint32_t* argb, int width, int height);
    bool AddPage();

    SDL_Renderer* renderer;
    int pageSide;
    int maxPages;
    std::vector<std::unique_ptr<Page>> pages;
    int ownTextures = 0;
    AtlasImage white;
    bool makingWhite = false;
    std::vector<PendingUpload> pending;
    bool uploadFailed = false;
};

} // namespace Quillmere::Engine::Sdl
