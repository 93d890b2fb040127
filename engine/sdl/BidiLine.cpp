/*
 * Decides the reading direction of a paragraph and cuts a line into runs ordered as they appear on
 * screen. VisualRuns gets one embedding level per character, groups the characters into items,
 * reorders the items and copies each one's text into a run. Characters inside a run are not
 * reversed. Without FriBidi, Auto counts as left to right in both IsRightToLeft and VisualRuns.
 */
#include "engine/sdl/BidiLine.h"

#include "engine/sdl/FribidiLibrary.h"
#include "engine/support/Log.h"

#include <algorithm>

namespace Quillmere::Engine::Sdl {
namespace {

// A no-break space (U+00A0) does not count, so it stays inside its word's run.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

struct Item {
    std::size_t Start, Length;
    FriBidiLevel Level;
    bool Space;
};

// FriBidi, or null (warned once) without it: every line is then laid out in its paragraph's direction.
const FribidiLibrary* Fribidi() {
    const FribidiLibrary* fribidi = FribidiLibrary::Get();
    static const bool warned = fribidi || (Log::Warning("text: no FriBidi (" + FribidiLibrary::Problem() +
                                                        "); lines are laid out in one direction"),
                                              true);
    (void)warned;
    return fribidi;
}

} // namespace

// The ranges are whole Unicode blocks, so Arabic digits (U+0660) and the Arabic comma (U+060C)
// pass as well as letters.
bool BidiLine::IsArabicScript(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool BidiLine::IsRightToLeft(std::u32string_view paragraph, BaseDirection base) {
    if (base != BaseDirection::Auto)
        return base == BaseDirection::RightToLeft;
    const FribidiLibrary* fribidi = Fribidi();
    if (paragraph.empty() || !fribidi)
        return false;
    std::vector<FriBidiCharType> types(paragraph.size());
    fribidi->GetBidiTypes(reinterpret_cast<const FriBidiChar*>(paragraph.data()),
        static_cast<FriBidiStrIndex>(paragraph.size()), types.data());
    const FriBidiParType direction = fribidi->GetParDirection(types.data(), static_cast<FriBidiStrIndex>(types.size()));
    return direction == FRIBIDI_PAR_RTL;
}

std::vector<BidiRun> BidiLine::VisualRuns(std::u32string_view line, BaseDirection base) {
    std::vector<BidiRun> runs;
    if (line.empty())
        return runs;
    // The cast below hands the line's memory to FriBidi uncopied, which needs both character types
    // to be equally wide.
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(line.data());
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    const FribidiLibrary* fribidi = Fribidi();
    if (fribidi) {
        fribidi->GetBidiTypes(chars, length, types.data());
        fribidi->GetBracketTypes(chars, length, types.data(), brackets.data());
    }
    // FRIBIDI_PAR_ON leaves the choice to the first strong character.
    FriBidiParType direction = base == BaseDirection::RightToLeft  ? FRIBIDI_PAR_RTL
                               : base == BaseDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                    : FRIBIDI_PAR_ON;
    if (!fribidi ||
        fribidi->GetParEmbeddingLevelsEx(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
        // FriBidi gives up only when out of memory; the line is then drawn in the paragraph's direction.
        std::fill(levels.begin(), levels.end(), base == BaseDirection::RightToLeft ? 1 : 0);
    }

    // Logical items: maximal stretches of one level that are either all spaces or free of spaces.
    std::vector<Item> items;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool space = IsSpace(line[i]);
        // For example, "ab  cd" at level 0 gives three items, as start and length: (0,2), (2,2)
        // and (4,2).
        if (!items.empty() && items.back().Level == levels[i] && items.back().Space == space)
            ++items.back().Length;
        else
            items.push_back({i, 1, levels[i], space});
    }

    // Rule L2 of the bidirectional algorithm: from the highest level down to the lowest odd one, reverse
    // every stretch of items at that level or above.
    int highest = 0, lowestOdd = 1000;
    for (const Item& item : items) {
        highest = std::max(highest, static_cast<int>(item.Level));
        if (item.Level % 2 == 1)
            lowestOdd = std::min(lowestOdd, static_cast<int>(item.Level));
    }
    // Items R, space, A, space, B with levels 1 1 2 2 2 become R, space, B, space, A at level 2,
    // then A, space, B, space, R at level 1, so A still stands before B. With no odd level
    // lowestOdd stays 1000, above highest, and the order is left alone.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < items.size();) {
            if (items[i].Level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < items.size() && items[end].Level >= level)
                ++end;
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }

    runs.reserve(items.size());
    // An odd level reads right to left; level 2, such as a number inside Arabic text, reads left
    // to right. The text is copied, so the runs do not depend on the caller's view.
    for (const Item& item : items)
        runs.push_back({std::u32string(line.substr(item.Start, item.Length)), item.Level % 2 == 1, item.Space});
    return runs;
}

} // namespace Quillmere::Engine::Sdl
