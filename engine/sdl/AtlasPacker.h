#pragma once
// Places rectangles on a square page in shelves (rows of about the same height) and takes them back. Room
// freed in a shelf is used again, emptied shelves at the top are given back, and an emptied page starts
// afresh, so that pictures coming and going over a long session keep fitting.

#include <optional>
#include <vector>

namespace Quillmere::Engine::Sdl {

struct AtlasSlot {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const AtlasSlot&, const AtlasSlot&) = default;
};

class AtlasPacker {
public:
    explicit AtlasPacker(int side);

    // A free place of this size on the page; none when it does not fit.
    std::optional<AtlasSlot> Allocate(int width, int height);
    // Gives back a place Allocate handed out.
    void Release(const AtlasSlot& slot);

    int Side() const { return side; }
    int SlotCount() const { return slots; }
    // The height of the page taken by shelves so far.
    int ShelvedHeight() const { return top; }

private:
    struct Span {
        int X;
        int Width;
    };
    struct Shelf {
        int Y;
        int Height;
        std::vector<Span> Free; // by X, never touching
    };

    static int ShelfHeightFor(int height);
    void DropEmptyTopShelves();

    int side;
    int top = 0;
    int slots = 0;
    std::vector<Shelf> shelves; // by Y
};

} // namespace Quillmere::Engine::Sdl
