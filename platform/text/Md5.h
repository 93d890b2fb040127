#pragma once
// MD5 digest written as 32 uppercase hexadecimal digits (the image cache's file names).

#include <string>
#include <string_view>

namespace Quillmere::Platform {

std::string Md5UpperHex(std::string_view bytes);

} // namespace Quillmere::Platform
