#pragma once
// Draws the interface of a world: draw layers by sorting order, each layer's tree depth first (a node
// before its children, its graphics in the order they were added), skipping inactive nodes and disabled
// graphics. Images are tinted sprites, filled in part when they are fill images; labels are shaped text
// aligned in their rectangle, with an outline behind them when their material asks for one. A scroll
// view's viewport clips what lies inside it.
//
// Outline materials: an empty name, or one containing "NoOutline" or "None", draws no outline; any other
// draws one, white when the name contains "White", black otherwise.

#include "engine/support/Math.h"
#include "engine/ui/ElementGeometry.h"
#include "engine/sdl/ScreenMapping.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;

namespace Quillmere::Engine {
class DrawLayer;
class Image;
class Node;
class TextLabel;
class World;
} // namespace Quillmere::Engine

namespace Quillmere::Engine::Sdl {

class SpriteCache;
class TextRenderer;
class TextureAtlas;
struct AtlasImage;

class SdlRenderer {
public:
    SdlRenderer(TextureAtlas& atlas, SpriteCache& sprites, TextRenderer& text);
    ~SdlRenderer();

    // The colour of the screen behind every layer; the bars beside a screen of another shape are black.
    void SetClearColor(Color color) { clearColor = color; }
    // Draws one frame into the renderer's target without presenting it.
    void Render(const World& world);
    // Has the sprite cache make ready, in the background, every picture of the world's layers, hidden ones
    // included, at the size it takes on the output now: what a screen may show is rasterised before it
    // shows. Uses the mapping of the last frame drawn.
    void Prepare(World& world);
    // Has the sprite cache make ready, in the background, the pictures the world's next frame shows, at the
    // size they take on an output of this many pixels: the first frame's pictures are made while the
    // window's renderer is still being created, before a frame can be drawn.
    void PrepareShown(const World& world, int outputWidth, int outputHeight);
    // The mapping of the last frame drawn (window pixels to screen pixels and back).
    const ScreenMapping& Mapping() const { return mapping; }
    // Graphics drawn in the last frame.
    int DrawnCount() const { return drawn; }
    // Draw calls the last frame took: graphics in a row on one texture under one clip go together.
    int BatchCount() const { return static_cast<int>(batches.size()); }
    // Labels drawn in the last frame, and those among them written in a right-to-left script.
    int LabelCount() const { return labels; }
    int RightToLeftLabelCount() const { return rightToLeftLabels; }
    // Whether the text holds a letter of a right-to-left script (Hebrew, Arabic and their presentation forms).
    static bool HasRightToLeftLetters(std::string_view text);

    // A label as the last frame drew it, for checking the picture: the box of its text in output pixels (cut by
    // its viewport), the colours it was drawn in, and whether a picture drawn later hides the whole box.
    struct DrawnLabel {
        int X = 0, Y = 0, W = 0, H = 0;
        Color Fill;
        std::optional<Color> Outline;
        std::string Text;
        bool Covered = false;
    };
    // Kept only while asked for, since most frames are never checked.
    void RecordLabels(bool record) { recordLabels = record; }
    const std::vector<DrawnLabel>& DrawnLabels() const { return drawnLabels; }

    // How a button held down by the pointer is drawn: scaled about its middle, its colours multiplied.
    static constexpr float PressedScale = 0.94f;
    static constexpr float PressedShade = 0.82f;

    // The text size a label whose size is changing is made at: the next step up.
    static int TextSizeStep(int pixels);

    // Whether a label's outline material asks for an outline, and its colour.
    static bool HasOutline(std::string_view material);
    static Color OutlineColor(std::string_view material);

private:
    struct Clip {
        int X, Y, W, H;
        friend bool operator==(const Clip&, const Clip&) = default;
    };

    // Frames are in screen pixels (ElementGeometry); they are mapped onto the output as they are drawn.
    void DrawTree(const Node& node, const ElementFrame& frame);
    void DrawImage(const Image& image, const ElementFrame& frame);
    // The frame a sprite fills: the element's own, or the part that keeps the sprite's proportions.
    ElementFrame SpriteFrame(const Image& image, const ElementFrame& frame);
    // The whole pixels a frame takes on the output, across and up.
    std::pair<int, int> OutputPixels(const ElementFrame& frame) const;
    // The pixel size of a sliced sprite's raster for a frame of this many pixels; zero when it cannot slice.
    std::pair<int, int> SlicedRasterSize(const std::string& name, const ElementFrame& frame, float border, int width,
                                         int height);
    void PrepareLayers(const Node& node);
    void PrepareTree(const Node& node, const ElementFrame& frame);
    bool shownOnly = false; // PrepareTree walks only what a frame would draw
    void DrawLabel(const TextLabel& label, const ElementFrame& frame);
    void DrawPlaceholder(const ElementFrame& frame, Color tint);
    // The pixel size to make a label's text at, given the size it is drawn at now.
    int LabelPixelSize(const TextLabel& label, int pixels);
    // A sprite with a slice border as a nine-patch; false when it has to be drawn stretched instead.
    bool DrawSliced(const Image& image, const ElementFrame& frame, float border, int width, int height);
    // Triangles in rectangle fractions, textured by the image's place on its texture (a plain colour through
    // the atlas's white pixel when the image is empty).
    void DrawTriangles(const AtlasImage& image, const ElementFrame& frame, const std::vector<Vec2>& fractions, Color color);
    // Adds the vertices gathered since `first` to the frame's draws, joining them to the draw before when
    // that one has the same texture and clip. Opaque ones are drawn without blending.
    void Queue(SDL_Texture* texture, std::size_t first, bool opaque = false);
    void QueueLine(Vec2 from, Vec2 to, SDL_Color color);
    // Sends the frame's draws to the renderer.
    void Send();
    // A screen clip in whole output pixels; empty when nothing of the screen area is left.
    std::optional<Clip> OutputClip(const std::optional<ScreenRect>& screenClip) const;
    // Makes the element's clip the one for the graphics gathered next, and says whether any of it can show.
    bool UseClip(const std::optional<ScreenRect>& screenClip);

    SDL_Renderer* renderer;
    TextureAtlas& atlas;
    SpriteCache& sprites;
    TextRenderer& text;
    Color clearColor{0.09f, 0.10f, 0.14f, 1};
    ScreenMapping mapping;
    Affine screenToOutput;
    std::optional<Clip> clip; // the clip for the graphics gathered now
    // Multiplies every colour drawn (the pressed button's darkening of itself and what is on it).
    Color shade{1, 1, 1, 1};
    Color Shaded(Color c) const { return {c.r * shade.r, c.g * shade.g, c.b * shade.b, c.a * shade.a}; }
    int drawn = 0;
    // The frame's graphics, gathered before any is sent: vertices in output pixels, and runs of them that go
    // to the renderer in one call each. Kept between frames to spare allocations.
    struct Batch {
        SDL_Texture* Texture;
        std::optional<Clip> Scissor;
        int First;
        int Count;
        bool Opaque;
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<Batch> batches;
    // The size each label was drawn at in the last frame.
    struct SeenLabel {
        int Pixels = 0;
        std::uint64_t Frame = 0;
    };
    std::unordered_map<const TextLabel*, SeenLabel> seenLabels;
    std::uint64_t frames = 0;
    int labels = 0;
    int rightToLeftLabels = 0;
    bool recordLabels = false;
    std::vector<DrawnLabel> drawnLabels;
    // The output rectangle of a frame, cut by its viewport; empty when nothing of it shows.
    std::optional<Clip> OutputBounds(const ElementFrame& frame) const;
    void NoteLabel(const TextLabel& label, const ElementFrame& box, Color fill, std::optional<Color> outline);
    void NoteCover(const ElementFrame& frame, Color color);
};

} // namespace Quillmere::Engine::Sdl
