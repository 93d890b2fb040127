// quillmere-rasterise-icon SVG SIZE PNG: draws the game's icon at one of the desktop's sizes, with the same
// SVG reader the window draws its sprites with. A build tool; it is not installed.

#include "engine/sdl/SvgRasteriser.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quillmere-rasterise-icon SVG SIZE PNG\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int size = 0;
    try {
        size = std::stoi(argv[2]);
    } catch (const std::exception&) {
    }
    if (document.empty() || size <= 0 || size > 4096) {
        std::cerr << "quillmere-rasterise-icon: cannot read " << argv[1] << " or the size " << argv[2] << "\n";
        return 1;
    }
    if (!Quillmere::Engine::Sdl::SvgRasteriser::RasteriseToPng(document, size, size, argv[3])) {
        std::cerr << "quillmere-rasterise-icon: cannot draw " << argv[1] << " into " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
