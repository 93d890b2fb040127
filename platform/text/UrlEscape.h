#pragma once
// URL escaping as for form data: UTF-8 bytes percent-encoded, blanks written as "+".

#include <string>
#include <string_view>

namespace Quillmere::Platform {

// Letters, digits and "*-._" stay; a blank becomes "+"; every other byte becomes "%XX" (uppercase hex),
// so a "+" in the text comes out as "%2B".
std::string UrlEscapeFormData(std::string_view text);

} // namespace Quillmere::Platform
