/*
 * Packs pictures into shared page textures and falls back to a separate texture for those that do
 * not fit. Add reserves a slot and queues the framed pixels in pending, Upload copies the queue to
 * the pages, and Remove gives the slot back. Upload must therefore run after Add and before a draw
 * that uses the new picture. Separate textures skip the queue and are filled at once.
 */
#include "engine/sdl/TextureAtlas.h"

#include "engine/support/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace Quillmere::Engine::Sdl {
namespace {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

} // namespace

// Small values are raised to a side of 16 and one page, so that the white pixel with its border
// passes the size test in Add.
TextureAtlas::TextureAtlas(SDL_Renderer* sdlRenderer, int side, int pagesAtMost)
    : renderer(sdlRenderer), pageSide(std::max(side, 16)), maxPages(std::max(pagesAtMost, 1)) {}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it.
TextureAtlas::~TextureAtlas() {
    // Images with textures of their own belong to their holders, who remove them before the atlas goes.
    for (auto& page : pages)
        SDL_DestroyTexture(page->Texture);
}

int TextureAtlas::PagedCount() const {
    int count = 0;
    for (const auto& page : pages)
        count += page->Packer.SlotCount();
    // The white pixel takes a slot but was not added by a caller, so it is not counted.
    return count - (white ? 1 : 0);
}

// Pages are only ever appended, so an index stored in an image stays right for the life of the
// atlas. On false, Add turns to a separate texture.
bool TextureAtlas::AddPage() {
    if (static_cast<int>(pages.size()) >= maxPages)
        return false;
    SDL_Texture* texture = MakeTexture(renderer, pageSide, pageSide);
    if (!texture)
        return false;
    pages.push_back(std::make_unique<Page>(Page{texture, AtlasPacker(pageSide)}));
    return true;
}

AtlasImage TextureAtlas::Add(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0)
        return {};
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        return {};
    // Gathers the rows without the surface's padding, since the other Add expects them packed
    // tightly.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::copy(row, row + argb->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_UnlockSurface(argb);
    const int width = argb->w, height = argb->h;
    // Only the converted copy is freed; the surface passed in stays with the caller.
    if (argb != surface)
        SDL_FreeSurface(argb);
    return Add(pixels.data(), width, height);
}

AtlasImage TextureAtlas::OwnTexture(const std::uint32_t* argb, int width, int height) {
    SDL_Texture* texture = MakeTexture(renderer, width, height);
    if (!texture)
        return {};
    // Filled at once rather than queued: the texture is new, so no draw already sent can be using
    // it.
    SDL_UpdateTexture(texture, nullptr, argb, width * 4);
    ++ownTextures;
    AtlasImage image;
    image.Texture = texture;
    image.Width = width;
    image.Height = height;
    // A single pixel with an alpha below 255 makes this false. Page keeps its default of -1, by
    // which Remove knows that it must destroy the texture.
    image.Opaque = std::all_of(argb, argb + static_cast<std::ptrdiff_t>(width) * height,
        [](std::uint32_t pixel) { return (pixel >> 24) == 0xFFu; });
    return image;
}

AtlasImage TextureAtlas::Add(const std::uint32_t* argb, int width, int height) {
    if (!argb || width <= 0 || height <= 0)
        return {};
    // The white pixel comes first, so that it shares the first page with the pictures drawn most.
    if (!white && !makingWhite)
        White();
    // Pictures of more than a quarter of a page's side would crowd the pages out.
    const int padded = 2;
    // With a page side of 1024, a side of 510 pixels still fits at 512 with its border, and 511
    // gets a separate texture.
    if (width + padded > pageSide / 2 || height + padded > pageSide / 2)
        return OwnTexture(argb, width, height);
    std::optional<AtlasSlot> slot;
    int pageIndex = 0;
    // Earlier pages are tried first, so freed places are filled again before a new page is made.
    for (; pageIndex < static_cast<int>(pages.size()); ++pageIndex)
        if ((slot = pages[static_cast<std::size_t>(pageIndex)]->Packer.Allocate(width + padded, height + padded)))
            break;
    if (!slot && AddPage()) {
        pageIndex = static_cast<int>(pages.size()) - 1;
        slot = pages.back()->Packer.Allocate(width + padded, height + padded);
    }
    if (!slot)
        return OwnTexture(argb, width, height);

    // The picture with its edge repeated once all round.
    const int w = width + padded, h = height + padded;
    std::vector<std::uint32_t> framed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the edge rows: for a height of 4, rows 0 and 1 both read source row 0,
        // and rows 4 and 5 both read row 3.
        const int sourceY = std::clamp(y - 1, 0, height - 1);
        const std::uint32_t* row = argb + static_cast<std::ptrdiff_t>(sourceY) * width;
        std::uint32_t* out = framed.data() + static_cast<std::ptrdiff_t>(y) * w;
        out[0] = row[0];
        std::copy(row, row + width, out + 1);
        out[w - 1] = row[width - 1];
    }
    // The queue owns its copy of the pixels, so the caller may free its own as soon as Add
    // returns.
    pending.push_back({pageIndex, *slot, std::move(framed)});
    Page& page = *pages[static_cast<std::size_t>(pageIndex)];
    const float side = static_cast<float>(pageSide);
    AtlasImage image;
    image.Texture = page.Texture;
    image.Width = width;
    image.Height = height;
    image.Page = pageIndex;
    image.Slot = *slot;
    // Covers the picture without its border. For a slot at X 10 and a width of 30 on a page of
    // 1024, U runs from 11/1024 to 41/1024.
    image.Uv = {static_cast<float>(slot->X + 1) / side, static_cast<float>(slot->Y + 1) / side,
        static_cast<float>(slot->X + 1 + width) / side, static_cast<float>(slot->Y + 1 + height) / side};
    return image;
}

void TextureAtlas::Remove(const AtlasImage& image) {
    if (!image.Texture)
        return;
    if (image.Page < 0) {
        SDL_DestroyTexture(image.Texture);
        --ownTextures;
        return;
    }
    // An image whose page does not hold its texture is ignored rather than freeing some other
    // picture's slot.
    if (image.Page >= static_cast<int>(pages.size()) || pages[static_cast<std::size_t>(image.Page)]->Texture != image.Texture)
        return;
    pages[static_cast<std::size_t>(image.Page)]->Packer.Release(image.Slot);
    // Not sent yet: never sent, so that a picture placed there later is not overwritten.
    std::erase_if(pending, [&](const PendingUpload& upload) { return upload.Page == image.Page && upload.Slot == image.Slot; });
}

void TextureAtlas::Upload() {
    for (const PendingUpload& upload : pending) {
        const SDL_Rect area{upload.Slot.X, upload.Slot.Y, upload.Slot.Width, upload.Slot.Height};
        // The pixels are packed at the slot's width, so a slot must have exactly the size asked
        // for in Add. Only the first failure is logged, and failed uploads leave the queue like
        // the others.
        if (SDL_UpdateTexture(pages[static_cast<std::size_t>(upload.Page)]->Texture, &area, upload.Pixels.data(),
                upload.Slot.Width * 4) != 0 && !uploadFailed) {
            uploadFailed = true;
            Log::Error(std::string("textures: cannot update a texture page: ") + SDL_GetError());
        }
    }
    pending.clear();
}

AtlasImage TextureAtlas::White() {
    if (!white) {
        const std::uint32_t pixel = 0xFFFFFFFFu;
        // Add calls White while there is no white pixel, and this flag stops the two from calling
        // each other without end.
        makingWhite = true;
        white = Add(&pixel, 1, 1);
        makingWhite = false;
        // Every point of a plain rectangle reads the middle of the pixel.
        const float u = (white.Uv.U0 + white.Uv.U1) * 0.5f, v = (white.Uv.V0 + white.Uv.V1) * 0.5f;
        white.Uv = {u, v, u, v};
    }
    return white;
}

} // namespace Quillmere::Engine::Sdl
