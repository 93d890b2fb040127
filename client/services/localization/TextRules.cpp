/*
 * Holds the text and alignment rules as free functions without shared state, so each can be called
 * alone and in whatever order the caller needs. The trimming returns a view into the caller's
 * characters, which must outlive it, while the other text functions build new strings.
 */
#include "client/services/localization/TextRules.h"

#include <algorithm>

namespace Quillmere::Services {

std::string_view TrimWhiteSpace(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    // The emptiness test comes first because front() on an empty view is undefined; a text of
    // blanks only ends as an empty view.
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string AtSignsToLineBreaks(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '@', '\n');
    return result;
}

std::optional<std::string> FillPlaceholders(std::string_view text, const std::vector<std::string>& values) {
    // Counting before filling keeps values[next++] in range and means a half-filled text is never
    // returned. "#/#" with {"3", "10"} gives "3/10"; with {"3"} alone it gives no text.
    const auto placeholders = static_cast<std::size_t>(std::count(text.begin(), text.end(), '#'));
    if (placeholders > values.size())
        return std::nullopt;
    std::string result;
    result.reserve(text.size());
    std::size_t next = 0;
    for (char c : text) {
        if (c == '#')
            result += values[next++];
        else
            result += c;
    }
    return result;
}

Engine::TextAlignment MirroredAlignment(Engine::TextAlignment alignment, LocalizedLanguage language) {
    using Engine::HorizontalAlignment;
    // Only the side that is wrong for the language is changed, so applying the rule twice gives
    // the same result as applying it once.
    const HorizontalAlignment horizontal = Engine::HorizontalPart(alignment);
    if (language == LocalizedLanguage::Farsi && horizontal == HorizontalAlignment::Left)
        return Engine::MakeAlignment(HorizontalAlignment::Right, Engine::VerticalPart(alignment));
    if (language == LocalizedLanguage::English && horizontal == HorizontalAlignment::Right)
        return Engine::MakeAlignment(HorizontalAlignment::Left, Engine::VerticalPart(alignment));
    return alignment;
}

} // namespace Quillmere::Services
