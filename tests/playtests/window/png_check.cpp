// Checks a captured screen: `ks_png_check FILE WIDTH HEIGHT` exits 0 when FILE is a PNG of that
// size that is not one flat colour, else prints why and exits 1.
#include <iostream>
#include <set>
#include <string>

#include "engine/io/IoError.h"
#include "engine/render/PngFile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ks_png_check FILE WIDTH HEIGHT\n";
        return 2;
    }
    try {
        const engine::Image image = engine::PngFile::read(argv[1]);
        const int w = std::stoi(argv[2]);
        const int h = std::stoi(argv[3]);
        if (image.width() != w || image.height() != h) {
            std::cerr << argv[1] << ": " << image.width() << "x" << image.height() << ", expected " << w
                      << "x" << h << "\n";
            return 1;
        }
        std::set<std::uint32_t> colours;
        for (int y = 0; y < h; y += 4) {
            for (int x = 0; x < w; x += 4) {
                const auto p = image.at(x, y);
                colours.insert(p.r << 16 | p.g << 8 | p.b);
            }
        }
        // A drawn scene has shading, fog and widgets: far more than a handful of colours.
        if (colours.size() < 16) {
            std::cerr << argv[1] << ": only " << colours.size() << " colours; nothing was drawn\n";
            return 1;
        }
        std::cout << argv[1] << ": " << w << "x" << h << ", " << colours.size() << " colours\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
