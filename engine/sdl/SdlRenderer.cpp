#include "engine/sdl/SdlRenderer.h"

#include "engine/scene/DrawLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "engine/scene/World.h"
#include "engine/sdl/FillGeometry.h"
#include "engine/sdl/SliceGeometry.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureAtlas.h"
#include "engine/support/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace Quillmere::Engine::Sdl {
namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The distance between two points of the frame on the screen.
float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

SdlRenderer::SdlRenderer(TextureAtlas& textureAtlas, SpriteCache& spriteCache, TextRenderer& textRenderer)
    : renderer(textureAtlas.Renderer()), atlas(textureAtlas), sprites(spriteCache), text(textRenderer) {}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::HasRightToLeftLetters(std::string_view text) {
    for (char32_t c : Utf8::Decode(text))
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return true;
    return false;
}

bool SdlRenderer::HasOutline(std::string_view material) {
    const std::string name = Lower(material);
    return !name.empty() && name.find("nooutline") == std::string::npos && name.find("none") == std::string::npos;
}

Color SdlRenderer::OutlineColor(std::string_view material) {
    return Lower(material).find("white") != std::string::npos ? Color::White() : Color::Black();
}

void SdlRenderer::Render(const World& world) {
    // The atlas may have been given its renderer after this renderer was made (see SdlBackend::OpenWindow).
    renderer = atlas.Renderer();
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    mapping = ScreenMapping(world.ScreenSize(), {static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
    screenToOutput = mapping.ScreenToOutput();
    drawn = 0;
    labels = 0;
    rightToLeftLabels = 0;
    drawnLabels.clear();
    clip.reset();
    vertices.clear();
    batches.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    // The screen's colour, with black bars beside a screen of another shape. A clear costs next to nothing
    // where a filled rectangle is a screenful of pixels for a software rasteriser.
    const SDL_Color clear = ToSdl(clearColor);
    const Vec2 origin = mapping.Offset();
    const SDL_FRect screen{origin.x, origin.y, mapping.ScreenSize().x * mapping.Scale(),
        mapping.ScreenSize().y * mapping.Scale()};
    const bool letterboxed = screen.x > 0.5f || screen.y > 0.5f || screen.w < outputWidth - 0.5f ||
                             screen.h < outputHeight - 0.5f;
    if (letterboxed) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &screen);
    } else {
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    std::vector<DrawLayer*> layers = world.DrawLayers();
    std::stable_sort(layers.begin(), layers.end(),
        [](const DrawLayer* a, const DrawLayer* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (const DrawLayer* layer : layers) {
        if (!layer->IsActiveAndEnabled())
            continue;
        DrawTree(*layer->GetNode(), ElementGeometry::OfLayer(*layer));
    }
    // Labels not drawn in this frame are forgotten.
    std::erase_if(seenLabels, [this](const auto& entry) { return entry.second.Frame != frames; });
    ++frames;
    // Pictures made while gathering reach their textures before any draw is sent.
    atlas.Upload();
    Send();
}

void SdlRenderer::Send() {
    std::optional<Clip> applied;
    for (const Batch& batch : batches) {
        if (batch.Scissor != applied) {
            applied = batch.Scissor;
            if (applied) {
                const SDL_Rect rect{applied->X, applied->Y, applied->W, applied->H};
                SDL_RenderSetClipRect(renderer, &rect);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
        }
        if (batch.Opaque)
            SDL_SetTextureBlendMode(batch.Texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, batch.Texture, vertices.data() + batch.First, batch.Count, nullptr, 0);
        if (batch.Opaque)
            SDL_SetTextureBlendMode(batch.Texture, SDL_BLENDMODE_BLEND);
    }
    if (applied)
        SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderer::DrawTree(const Node& node, const ElementFrame& nodeFrame) {
    if (!node.IsLive())
        return;
    // A button held down is drawn pressed in: a little smaller about its middle and darker, with everything
    // on it. Only the picture changes; hit-testing keeps the real geometry.
    ElementFrame frame = nodeFrame;
    const Color outerShade = shade;
    if (const auto* button = node.GetComponent<Button>(); button && button->IsPressed() && node.HasRect()) {
        const Vec2 middle = frame.Point({0.5f, 0.5f});
        frame.ToScreen = Affine::Of({middle.x, middle.y, 0}, {}, {PressedScale, PressedScale, 1}) *
                         Affine::Of({-middle.x, -middle.y, 0}, {}, {1, 1, 1}) * frame.ToScreen;
        shade = {shade.r * PressedShade, shade.g * PressedShade, shade.b * PressedShade, shade.a};
    }
    if (node.HasRect() && UseClip(frame.Clip)) {
        for (const auto& component : node.Components()) {
            if (!component->IsActiveAndEnabled())
                continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get()))
                DrawImage(*image, frame);
            else if (const auto* label = dynamic_cast<const TextLabel*>(component.get()))
                DrawLabel(*label, frame);
        }
    }
    if (frame.ChildClip && !OutputClip(frame.ChildClip)) {
        shade = outerShade;
        return; // nothing inside an empty viewport shows
    }
    for (const auto& child : node.Children()) {
        // A layer inside a layer is drawn in its own turn, by its sorting order.
        if (child->HasRect() && child->GetComponent<DrawLayer>())
            continue;
        DrawTree(*child, ElementGeometry::Child(frame, *child));
    }
    shade = outerShade;
}

void SdlRenderer::DrawTriangles(const AtlasImage& image, const ElementFrame& frame, const std::vector<Vec2>& fractions,
    Color color) {
    if (fractions.empty())
        return;
    const AtlasImage& source = image ? image : atlas.White();
    const SDL_Color tint = ToSdl(Shaded(color));
    const UvRect& uv = source.Uv;
    const std::size_t first = vertices.size();
    for (Vec2 f : fractions) {
        const Vec2 s = frame.Point(f);
        const Vec3 p = screenToOutput.Apply({s.x, s.y, 0});
        vertices.push_back({{p.x, p.y}, tint, {uv.U0 + (uv.U1 - uv.U0) * f.x, uv.V0 + (uv.V1 - uv.V0) * (1 - f.y)}});
    }
    Queue(source.Texture, first, source.Opaque && tint.a == 255);
}

void SdlRenderer::Queue(SDL_Texture* texture, std::size_t first, bool opaque) {
    const int count = static_cast<int>(vertices.size() - first);
    if (count <= 0)
        return;
    ++drawn;
    if (!batches.empty()) {
        Batch& last = batches.back();
        if (last.Texture == texture && last.Scissor == clip && last.Opaque == opaque &&
            static_cast<std::size_t>(last.First + last.Count) == first) {
            last.Count += count;
            return;
        }
    }
    batches.push_back({texture, clip, static_cast<int>(first), count, opaque});
}

void SdlRenderer::DrawImage(const Image& image, const ElementFrame& rectFrame) {
    const Color color = image.GetColor();
    if (color.a <= 0 || rectFrame.Size.x == 0 || rectFrame.Size.y == 0)
        return;
    if (recordLabels)
        NoteCover(rectFrame, color);
    std::vector<Vec2> fractions = FillGeometry::Triangles(image);
    if (fractions.empty())
        return;
    const std::string& name = image.SpriteName();
    if (name.empty()) {
        // An image without a sprite is a plain rectangle of its colour.
        DrawTriangles({}, rectFrame, fractions, color);
        return;
    }
    const ElementFrame frame = SpriteFrame(image, rectFrame);
    // The sprite is rasterised at the size it takes on the output.
    const auto [width, height] = OutputPixels(frame);
    if (const float border = sprites.SliceBorder(name); border > 0 && DrawSliced(image, frame, border, width, height))
        return;
    const SpriteTexture texture = sprites.Get(name, width, height);
    if (!texture) {
        // A sprite being made in the background is left out until it is ready.
        if (sprites.IsMissing(name))
            DrawPlaceholder(frame, color);
        return;
    }
    DrawTriangles(texture, frame, fractions, color);
}

ElementFrame SdlRenderer::SpriteFrame(const Image& image, const ElementFrame& rectFrame) {
    ElementFrame frame = rectFrame;
    if (!image.PreserveAspect())
        return frame;
    auto [naturalWidth, naturalHeight] = sprites.NaturalSize(image.SpriteName());
    if (naturalWidth > 0 && naturalHeight > 0) {
        const float aspect = static_cast<float>(naturalWidth) / static_cast<float>(naturalHeight);
        Vec2 size = frame.Size;
        if (std::fabs(size.x) / std::fabs(size.y) > aspect)
            size.x = std::copysign(std::fabs(size.y) * aspect, size.x);
        else
            size.y = std::copysign(std::fabs(size.x) / aspect, size.y);
        frame.Min = {frame.Min.x + (frame.Size.x - size.x) * 0.5f, frame.Min.y + (frame.Size.y - size.y) * 0.5f};
        frame.Size = size;
    }
    return frame;
}

std::pair<int, int> SdlRenderer::OutputPixels(const ElementFrame& frame) const {
    const float k = mapping.Scale();
    return {static_cast<int>(std::ceil(Distance(frame.Point({0, 0}), frame.Point({1, 0})) * k)),
            static_cast<int>(std::ceil(Distance(frame.Point({0, 0}), frame.Point({0, 1})) * k))};
}

std::pair<int, int> SdlRenderer::SlicedRasterSize(const std::string& name, const ElementFrame& frame, float border,
                                                  int width, int height) {
    auto [naturalWidth, naturalHeight] = sprites.NaturalSize(name);
    if (naturalWidth <= 0 || naturalHeight <= 0 || width <= 0 || height <= 0)
        return {0, 0};
    // A document unit is drawn as one layout pixel, so corners keep their designed size in windows of every
    // size; a rectangle too small for two borders shrinks them until they fit.
    const float pixelsPerUnit = frame.UnitLength() * mapping.Scale();
    const float scale = std::min({pixelsPerUnit, static_cast<float>(width) / (2 * border),
        static_cast<float>(height) / (2 * border)});
    if (!(scale > 0))
        return {0, 0};
    return {static_cast<int>(std::ceil(naturalWidth * scale)), static_cast<int>(std::ceil(naturalHeight * scale))};
}

void SdlRenderer::Prepare(World& world) {
    PrepareLayers(world.ScreenRoot());
    PrepareLayers(world.PersistentRoot());
}

void SdlRenderer::PrepareShown(const World& world, int outputWidth, int outputHeight) {
    mapping = ScreenMapping(world.ScreenSize(), {static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
    screenToOutput = mapping.ScreenToOutput();
    shownOnly = true;
    for (const DrawLayer* layer : world.DrawLayers())
        if (layer->IsActiveAndEnabled())
            PrepareTree(*layer->GetNode(), ElementGeometry::OfLayer(*layer));
    shownOnly = false;
}

// Hidden nodes are walked too: they are what the screen shows later.
void SdlRenderer::PrepareLayers(const Node& node) {
    if (const auto* layer = node.GetComponent<DrawLayer>(); layer && node.HasRect()) {
        PrepareTree(node, ElementGeometry::OfLayer(*layer));
        return;
    }
    for (const auto& child : node.Children())
        PrepareLayers(*child);
}

void SdlRenderer::PrepareTree(const Node& node, const ElementFrame& frame) {
    if (shownOnly && !node.IsLive())
        return;
    if (node.HasRect()) {
        for (const auto& component : node.Components()) {
            if (shownOnly && !component->IsActiveAndEnabled())
                continue;
            const auto* image = dynamic_cast<const Image*>(component.get());
            if (!image || image->SpriteName().empty() || frame.Size.x == 0 || frame.Size.y == 0)
                continue;
            const std::string& name = image->SpriteName();
            const auto [width, height] = OutputPixels(SpriteFrame(*image, frame));
            const float border = sprites.SliceBorder(name);
            const auto [slicedWidth, slicedHeight] =
                border > 0 ? SlicedRasterSize(name, frame, border, width, height) : std::pair{0, 0};
            if (slicedWidth > 0 && slicedHeight > 0)
                sprites.Prepare(name, slicedWidth, slicedHeight);
            else if (width > 0 && height > 0)
                sprites.Prepare(name, width, height);
        }
    }
    for (const auto& child : node.Children()) {
        // Shown layers are walked in the world's own list, as a frame draws them.
        if (child->HasRect() && child->GetComponent<DrawLayer>()) {
            if (!shownOnly)
                PrepareLayers(*child);
        } else
            PrepareTree(*child, ElementGeometry::Child(frame, *child));
    }
}

bool SdlRenderer::DrawSliced(const Image& image, const ElementFrame& frame, float border, int width, int height) {
    // Radial fills cut across the patches; those sprites stretch as a whole.
    Vec2 min{0, 0}, max{1, 1};
    if (image.Type() == Image::ImageType::Filled) {
        const float amount = std::isnan(image.FillAmount()) ? 0.0f : std::clamp(image.FillAmount(), 0.0f, 1.0f);
        switch (image.GetFillMethod()) {
        case Image::FillMethod::Horizontal:
            (image.FillOrigin() == 1 ? min.x : max.x) = image.FillOrigin() == 1 ? 1 - amount : amount;
            break;
        case Image::FillMethod::Vertical:
            (image.FillOrigin() == 1 ? min.y : max.y) = image.FillOrigin() == 1 ? 1 - amount : amount;
            break;
        default: return false;
        }
        if (amount <= 0)
            return true;
    }
    auto [naturalWidth, naturalHeight] = sprites.NaturalSize(image.SpriteName());
    const auto [rasterWidth, rasterHeight] = SlicedRasterSize(image.SpriteName(), frame, border, width, height);
    if (rasterWidth <= 0 || rasterHeight <= 0)
        return false;
    const SpriteTexture texture = sprites.Get(image.SpriteName(), rasterWidth, rasterHeight);
    if (!texture || texture.Width <= 0 || texture.Height <= 0)
        return false;
    const float scale = std::min({frame.UnitLength() * mapping.Scale(), static_cast<float>(width) / (2 * border),
        static_cast<float>(height) / (2 * border)});
    const float drawnBorder = border * scale;
    const Vec2 rectBorder{drawnBorder / static_cast<float>(width), drawnBorder / static_cast<float>(height)};
    const Vec2 uvBorder{border / static_cast<float>(naturalWidth), border / static_cast<float>(naturalHeight)};
    const SDL_Color tint = ToSdl(Shaded(image.GetColor()));
    const UvRect& uv = texture.Uv;
    const std::size_t first = vertices.size();
    for (const SliceVertex& v : SliceGeometry::Triangles(rectBorder, uvBorder, min, max)) {
        const Vec2 s = frame.Point(v.Fraction);
        const Vec3 p = screenToOutput.Apply({s.x, s.y, 0});
        vertices.push_back({{p.x, p.y}, tint, {uv.U0 + (uv.U1 - uv.U0) * v.Uv.x, uv.V0 + (uv.V1 - uv.V0) * (1 - v.Uv.y)}});
    }
    Queue(texture.Texture, first, texture.Opaque && tint.a == 255);
    return true;
}

void SdlRenderer::DrawPlaceholder(const ElementFrame& frame, Color tint) {
    // Loud on purpose: a missing picture must be seen, not mistaken for an empty spot.
    DrawTriangles({}, frame, FillGeometry::Quad(), {1.0f, 0.0f, 1.0f, 0.45f * tint.a});
    Vec2 corners[] = {frame.Point({0, 0}), frame.Point({1, 0}), frame.Point({1, 1}), frame.Point({0, 1})};
    for (Vec2& corner : corners) {
        const Vec3 p = screenToOutput.Apply({corner.x, corner.y, 0});
        corner = {p.x, p.y};
    }
    const SDL_Color magenta{255, 0, 255, Channel(tint.a)};
    const std::pair<int, int> edges[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
    for (auto [from, to] : edges)
        QueueLine(corners[from], corners[to], magenta);
}

void SdlRenderer::QueueLine(Vec2 from, Vec2 to, SDL_Color color) {
    // A line one output pixel wide, as a thin quad through the white pixel.
    const float length = Distance(from, to);
    if (length <= 0)
        return;
    const Vec2 across{(from.y - to.y) / length * 0.5f, (to.x - from.x) / length * 0.5f};
    const AtlasImage& white = atlas.White();
    const SDL_FPoint uv{white.Uv.U0, white.Uv.V0};
    const SDL_FPoint a{from.x + across.x, from.y + across.y}, b{to.x + across.x, to.y + across.y};
    const SDL_FPoint c{to.x - across.x, to.y - across.y}, d{from.x - across.x, from.y - across.y};
    const std::size_t first = vertices.size();
    for (SDL_FPoint p : {a, b, c, a, c, d})
        vertices.push_back({p, color, uv});
    Queue(white.Texture, first);
}

void SdlRenderer::DrawLabel(const TextLabel& label, const ElementFrame& frame) {
    const Color color = label.GetColor();
    if (label.Text().empty() || color.a <= 0)
        return;
    // Output pixels per layout pixel of the label.
    const float unit = frame.UnitLength() * mapping.Scale();
    if (unit <= 0)
        return;
    TextStyle style;
    style.Font = label.Font();
    style.PixelSize = LabelPixelSize(label, std::clamp(static_cast<int>(std::lround(label.FontSize() * unit)), 1, 512));
    // Pixels of the rasterised text per layout pixel of the label.
    const float raster = static_cast<float>(style.PixelSize) / label.FontSize();
    style.WordSpacing = label.WordSpacing();
    style.RightToLeft = label.IsRightToLeft();
    style.Align = HorizontalPart(label.Alignment());
    style.WrapWidth = frame.Size.x > 0 ? static_cast<int>(std::ceil(frame.Size.x * raster)) : 0;
    const bool outlined = HasOutline(label.OutlineMaterial());
    style.Outline = outlined ? std::max(1, static_cast<int>(std::lround(style.PixelSize * 0.06f))) : 0;
    const TextBlock* block = text.Render(label.Text(), style);
    if (!block)
        return;
    ++labels;
    if (HasRightToLeftLetters(label.Text()))
        ++rightToLeftLabels;

    // The text's box in the label's frame (y up), placed by the alignment.
    const float width = static_cast<float>(block->ContentWidth()) / raster;
    const float height = static_cast<float>(block->ContentHeight()) / raster;
    const float pad = static_cast<float>(block->Padding) / raster;
    const float left = frame.Min.x, right = frame.Min.x + frame.Size.x;
    const float bottom = frame.Min.y, top = frame.Min.y + frame.Size.y, middle = (bottom + top) * 0.5f;
    float x = left;
    switch (style.Align) {
    case HorizontalAlignment::Left: x = left; break;
    case HorizontalAlignment::Center: x = (left + right - width) * 0.5f; break;
    case HorizontalAlignment::Right: x = right - width; break;
    }
    const float baseline = static_cast<float>(block->FirstBaseline) / raster;
    float textTop = top;
    switch (VerticalPart(label.Alignment())) {
    case VerticalAlignment::Top: textTop = top; break;
    case VerticalAlignment::Middle: textTop = middle + height * 0.5f; break;
    case VerticalAlignment::Bottom: textTop = bottom + height; break;
    // The first line's baseline, the middle of its line box, or its cap line sits on the middle.
    case VerticalAlignment::Baseline: textTop = middle + baseline; break;
    case VerticalAlignment::Midline: textTop = middle + static_cast<float>(block->FirstLineHeight) / raster * 0.5f; break;
    case VerticalAlignment::Capline: textTop = middle + baseline - static_cast<float>(block->CapHeight) / raster; break;
    }
    ElementFrame box;
    box.ToScreen = frame.ToScreen;
    box.Min = {x - pad, textTop - height - pad};
    box.Size = {width + 2 * pad, height + 2 * pad};
    box.Clip = frame.Clip;
    const auto quad = FillGeometry::Quad();
    std::optional<Color> drawnOutline;
    if (block->Outline) {
        Color outline = OutlineColor(label.OutlineMaterial());
        outline.a = color.a;
        DrawTriangles(block->Outline, box, quad, outline);
        drawnOutline = Shaded(outline);
    }
    DrawTriangles(block->Fill, box, quad, color);
    if (recordLabels)
        NoteLabel(label, box, Shaded(color), drawnOutline);
}

std::optional<SdlRenderer::Clip> SdlRenderer::OutputBounds(const ElementFrame& frame) const {
    const ScreenRect bounds = frame.VisibleBounds();
    if (bounds.Empty())
        return std::nullopt;
    return OutputClip(bounds);
}

void SdlRenderer::NoteLabel(const TextLabel& label, const ElementFrame& box, Color fill, std::optional<Color> outline) {
    const std::optional<Clip> bounds = OutputBounds(box);
    if (!bounds)
        return;
    drawnLabels.push_back({bounds->X, bounds->Y, bounds->W, bounds->H, fill, outline, label.Text(), false});
}

void SdlRenderer::NoteCover(const ElementFrame& frame, Color color) {
    // A picture over the whole of a label's box hides the label from reading (a popup's backdrop, the loading
    // indicator's veil, a card over a list); what is only partly covered still counts as shown.
    if (color.a < 0.3f || drawnLabels.empty())
        return;
    const std::optional<Clip> bounds = OutputBounds(frame);
    if (!bounds)
        return;
    for (DrawnLabel& drawnLabel : drawnLabels) {
        if (drawnLabel.X >= bounds->X && drawnLabel.Y >= bounds->Y && drawnLabel.X + drawnLabel.W <= bounds->X + bounds->W &&
            drawnLabel.Y + drawnLabel.H <= bounds->Y + bounds->H)
            drawnLabel.Covered = true;
    }
}

int SdlRenderer::TextSizeStep(int pixels) {
    // Steps of one eighth from 12 pixels up, like the sprites' rasters.
    double step = 12;
    while (step < pixels)
        step *= 1.125;
    return static_cast<int>(std::ceil(step));
}

int SdlRenderer::LabelPixelSize(const TextLabel& label, int pixels) {
    // A label whose size changes from frame to frame (a pop, a popup scaling in) is drawn from text made at
    // size steps and scaled, instead of having its text made again at every pixel size on the way; once it
    // keeps its size it is made at that size, sharp.
    auto [seen, first] = seenLabels.try_emplace(&label, SeenLabel{pixels, frames});
    const bool changing = !first && seen->second.Pixels != pixels;
    seen->second = {pixels, frames};
    return changing ? TextSizeStep(pixels) : pixels;
}

std::optional<SdlRenderer::Clip> SdlRenderer::OutputClip(const std::optional<ScreenRect>& screenClip) const {
    if (!screenClip || screenClip->Empty())
        return std::nullopt;
    const Vec3 a = screenToOutput.Apply({screenClip->Min.x, screenClip->Min.y, 0});
    const Vec3 b = screenToOutput.Apply({screenClip->Max.x, screenClip->Max.y, 0});
    Clip out{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
    out.W = std::max(0, static_cast<int>(std::ceil(std::max(a.x, b.x))) - out.X);
    out.H = std::max(0, static_cast<int>(std::ceil(std::max(a.y, b.y))) - out.Y);
    if (out.W == 0 || out.H == 0)
        return std::nullopt;
    return out;
}

bool SdlRenderer::UseClip(const std::optional<ScreenRect>& screenClip) {
    std::optional<Clip> wanted;
    if (screenClip) {
        // SDL takes an empty clip rectangle for no clipping at all, so an empty one is never set.
        wanted = OutputClip(screenClip);
        if (!wanted)
            return false;
    }
    clip = wanted;
    return true;
}

} // namespace Quillmere::Engine::Sdl
