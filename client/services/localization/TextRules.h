#pragma once
// The rules a localised text goes through before it is shown: white space trimmed, "@" as a line break,
// "#" placeholders filled in order, and horizontal alignment mirrored for the script's direction.

#include "client/services/localization/LocalizedLanguage.h"
#include "engine/ui/TextLabel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Services {

// The text without the blanks, tabs and line breaks at its two ends.
std::string_view TrimWhiteSpace(std::string_view text);

std::string AtSignsToLineBreaks(std::string_view text);

// Replaces the k-th "#" of `text` with values[k]; "#" inside a value is not a placeholder and surplus
// values are ignored. Nothing (no text) when `text` holds more "#" than there are values.
std::optional<std::string> FillPlaceholders(std::string_view text, const std::vector<std::string>& values);

// Left becomes right in Farsi and right becomes left in English, keeping the vertical part; centred
// alignments stay.
Engine::TextAlignment MirroredAlignment(Engine::TextAlignment alignment, LocalizedLanguage language);

} // namespace Quillmere::Services
