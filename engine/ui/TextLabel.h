#pragma once
// A line or block of text in an interface rectangle: font, size, colour, alignment, word spacing,
// right-to-left order and an outline material. Shaping and drawing are the backend's.

#include "engine/ui/Graphic.h"

#include <string>

namespace Quillmere::Engine {

enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
    BaselineLeft, Baseline, BaselineRight,
    MidlineLeft, Midline, MidlineRight,
    CaplineLeft, Capline, CaplineRight,
};

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom, Baseline, Midline, Capline };

const char* TextAlignmentName(TextAlignment alignment);
HorizontalAlignment HorizontalPart(TextAlignment alignment);
VerticalAlignment VerticalPart(TextAlignment alignment);
TextAlignment MakeAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);

class TextLabel : public Graphic {
public:
    TextLabel() = default;
    explicit TextLabel(std::string text) : text(std::move(text)) {}

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    const std::string& Font() const { return font; }
    void SetFont(std::string value) { font = std::move(value); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size > 0 ? size : fontSize; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value) { alignment = value; }
    // Extra space between words, in hundredths of an em.
    float WordSpacing() const { return wordSpacing; }
    void SetWordSpacing(float value) { wordSpacing = value; }
    // Lays the text out right to left whatever its characters are.
    bool IsRightToLeft() const { return rightToLeft; }
    void SetRightToLeft(bool value) { rightToLeft = value; }
    const std::string& OutlineMaterial() const { return outlineMaterial; }
    void SetOutlineMaterial(std::string value) { outlineMaterial = std::move(value); }

private:
    std::string text;
    std::string font;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::TopLeft;
    float wordSpacing = 0;
    bool rightToLeft = false;
    std::string outlineMaterial;
};

} // namespace Quillmere::Engine
