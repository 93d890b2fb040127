#pragma once
// Draws the server's small built-in pictures: booster cards, avatars, bundle icons (SVG) and a coin (PNG).

#include <string>
#include <vector>

namespace Quillmere::Server {

struct GeneratedPicture {
    std::string Name;   // plain file name, e.g. "booster_3.svg"
    std::string Bytes;
};

class PictureMaker {
public:
    static std::vector<GeneratedPicture> All();

    // A width x height RGBA picture (4 bytes per pixel, rows top to bottom) as a PNG file, stored without
    // compression.
    static std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgba);
};

} // namespace Quillmere::Server
