#include "engine/sdl/AtlasPacker.h"

#include <algorithm>

namespace Quillmere::Engine::Sdl {

AtlasPacker::AtlasPacker(int pageSide) : side(std::max(pageSide, 1)) {}

int AtlasPacker::ShelfHeightFor(int height) {
    // Heights in steps of 8 pixels, so that pictures of nearly the same height share a shelf.
    return (height + 7) / 8 * 8;
}

std::optional<AtlasSlot> AtlasPacker::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > side || height > side)
        return std::nullopt;
    const int wanted = std::min(ShelfHeightFor(height), side);
    // The lowest shelf of the wanted height with room, or failing that the least wasteful taller one (at
    // most half as tall again), so that a short picture does not open a new shelf while one nearly fits.
    Shelf* best = nullptr;
    std::size_t bestSpan = 0;
    for (Shelf& shelf : shelves) {
        if (shelf.Height < wanted || shelf.Height * 2 > wanted * 3 + 16)
            continue;
        if (best && shelf.Height >= best->Height)
            continue;
        for (std::size_t i = 0; i < shelf.Free.size(); ++i)
            if (shelf.Free[i].Width >= width) {
                best = &shelf;
                bestSpan = i;
                break;
            }
    }
    if (!best) {
        if (top + wanted > side)
            return std::nullopt;
        shelves.push_back({top, wanted, {{0, side}}});
        top += wanted;
        best = &shelves.back();
        bestSpan = 0;
    }
    Span& span = best->Free[bestSpan];
    const AtlasSlot slot{span.X, best->Y, width, height};
    span.X += width;
    span.Width -= width;
    if (span.Width == 0)
        best->Free.erase(best->Free.begin() + static_cast<std::ptrdiff_t>(bestSpan));
    ++slots;
    return slot;
}

void AtlasPacker::Release(const AtlasSlot& slot) {
    auto shelf = std::find_if(shelves.begin(), shelves.end(), [&](const Shelf& s) { return s.Y == slot.Y; });
    if (shelf == shelves.end() || slot.Width <= 0)
        return;
    auto& free = shelf->Free;
    auto at = std::lower_bound(free.begin(), free.end(), slot.X, [](const Span& s, int x) { return s.X < x; });
    // A place given back twice, or one never handed out, overlaps free room: ignored.
    if ((at != free.end() && at->X < slot.X + slot.Width) || (at != free.begin() && std::prev(at)->X + std::prev(at)->Width > slot.X))
        return;
    at = free.insert(at, {slot.X, slot.Width});
    if (auto next = std::next(at); next != free.end() && at->X + at->Width == next->X) {
        at->Width += next->Width;
        free.erase(next);
    }
    if (at != free.begin()) {
        auto previous = std::prev(at);
        if (previous->X + previous->Width == at->X) {
            previous->Width += at->Width;
            free.erase(at);
        }
    }
    --slots;
    if (slots == 0) {
        shelves.clear();
        top = 0;
        return;
    }
    DropEmptyTopShelves();
}

void AtlasPacker::DropEmptyTopShelves() {
    while (!shelves.empty()) {
        const Shelf& last = shelves.back();
        if (last.Free.size() != 1 || last.Free.front().Width != side)
            break;
        top = last.Y;
        shelves.pop_back();
    }
}

} // namespace Quillmere::Engine::Sdl
