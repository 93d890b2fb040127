#pragma once
// Cuts one line of text into directional runs in visual order (left to right on screen), with FriBidi.
// Words and the spaces between them are separate runs, so that word spacing can be applied and a font can
// be chosen per run; a right-to-left run keeps its logical order for the shaper, which lays it out.

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Engine::Sdl {

enum class BaseDirection { Auto, LeftToRight, RightToLeft };

struct BidiRun {
    std::u32string Text;
    bool RightToLeft = false;
    bool IsSpace = false;
};

class BidiLine {
public:
    static std::vector<BidiRun> VisualRuns(std::u32string_view line, BaseDirection base);
    // The direction a paragraph takes: the forced one, or that of its first strong character
    // (left to right when it has none).
    static bool IsRightToLeft(std::u32string_view paragraph, BaseDirection base);
    // Letters of the Arabic script (Persian included), which need an Arabic font and shaping.
    static bool IsArabicScript(char32_t c);
};

} // namespace Quillmere::Engine::Sdl
