#pragma once
// UTF-8 and UTF-32 conversion, for text shaping and for code that looks at characters rather than bytes.
// Malformed bytes become U+FFFD, so no input is lost silently or read past its end.

#include <string>
#include <string_view>

namespace Quillmere::Engine::Utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);

} // namespace Quillmere::Engine::Utf8
