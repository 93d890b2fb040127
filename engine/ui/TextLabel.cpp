/*
 * Names text alignments, splits them into a horizontal and a vertical part and joins the parts
 * again. Split and join are arithmetic on the enumerator values, row times 3 plus column, so they
 * stay inverse only while TextAlignment keeps three entries to a row and its rows follow the order
 * of VerticalAlignment.
 */
#include "engine/ui/TextLabel.h"

namespace Quillmere::Engine {

const char* TextAlignmentName(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft: return "TopLeft";
    case TextAlignment::Top: return "Top";
    case TextAlignment::TopRight: return "TopRight";
    case TextAlignment::Left: return "Left";
    case TextAlignment::Center: return "Center";
    case TextAlignment::Right: return "Right";
    case TextAlignment::BottomLeft: return "BottomLeft";
    case TextAlignment::Bottom: return "Bottom";
    case TextAlignment::BottomRight: return "BottomRight";
    case TextAlignment::BaselineLeft: return "BaselineLeft";
    case TextAlignment::Baseline: return "Baseline";
    case TextAlignment::BaselineRight: return "BaselineRight";
    case TextAlignment::MidlineLeft: return "MidlineLeft";
    case TextAlignment::Midline: return "Midline";
    case TextAlignment::MidlineRight: return "MidlineRight";
    case TextAlignment::CaplineLeft: return "CaplineLeft";
    case TextAlignment::Capline: return "Capline";
    case TextAlignment::CaplineRight: return "CaplineRight";
    }
    // A value outside the enumerators falls back to the same alignment a new label starts with.
    return "TopLeft";
}

// The enumerators come in rows of three: left, centre, right.
HorizontalAlignment HorizontalPart(TextAlignment alignment) {
    // Right is 5, and 5 % 3 is 2, HorizontalAlignment::Right.
    return static_cast<HorizontalAlignment>(static_cast<int>(alignment) % 3);
}

VerticalAlignment VerticalPart(TextAlignment alignment) {
    switch (static_cast<int>(alignment) / 3) {
    case 0: return VerticalAlignment::Top;
    case 1: return VerticalAlignment::Middle;
    case 2: return VerticalAlignment::Bottom;
    case 3: return VerticalAlignment::Baseline;
    case 4: return VerticalAlignment::Midline;
    // Takes row 5 and also any value beyond the last row.
    default: return VerticalAlignment::Capline;
    }
}

TextAlignment MakeAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    // Baseline (3) with Right (2) gives 3 * 3 + 2 = 11, BaselineRight.
    return static_cast<TextAlignment>(static_cast<int>(vertical) * 3 + static_cast<int>(horizontal));
}

} // namespace Quillmere::Engine
