// Checks a captured screen: `ks_png_check FILE WIDTH HEIGHT [FACT...]` exits 0 when FILE is a PNG
// of that size that is not one flat colour and every fact holds, else prints why and exits 1.
// Points are shares of the width and height from the top-left, written X,Y. Facts:
//   sky-deepens X,Y1,Y2     the sky at Y1 (higher) is deeper blue than at Y2 (lower)
//   darker X1,Y1 X2,Y2      the pixel at the first point is clearly darker than at the second
//   alike X1,Y1 X2,Y2       the two pixels are about as bright
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "engine/io/IoError.h"
#include "engine/render/PngFile.h"

namespace {

using engine::Image;

struct Point {
    float x = 0, y = 0;
};

Point point(const std::string& text) {
    Point p;
    if (std::sscanf(text.c_str(), "%f,%f", &p.x, &p.y) != 2) throw std::runtime_error("not a point: " + text);
    return p;
}

Image::Pixel at(const Image& image, Point p) {
    const int x = std::clamp(static_cast<int>(p.x * image.width()), 0, image.width() - 1);
    const int y = std::clamp(static_cast<int>(p.y * image.height()), 0, image.height() - 1);
    return image.at(x, y);
}

int brightness(Image::Pixel p) {
    return p.r + p.g + p.b;
}

std::string show(Image::Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// Empty when the fact holds, else why not.
std::string check(const Image& image, const std::string& fact, char** args, int& i, int argc) {
    const auto next = [&]() -> std::string {
        if (i >= argc) throw std::runtime_error(fact + ": a point is missing");
        return args[i++];
    };
    if (fact == "sky-deepens") {
        float x = 0, y1 = 0, y2 = 0;
        const std::string a = next();
        if (std::sscanf(a.c_str(), "%f,%f,%f", &x, &y1, &y2) != 3)
            throw std::runtime_error("not X,Y1,Y2: " + a);
        const Image::Pixel high = at(image, {x, y1}), low = at(image, {x, y2});
        if (high.r < low.r && high.b - high.r > low.b - low.r && high.b > high.r + 40) return {};
        return "the sky " + show(high) + " above is not deeper blue than " + show(low) + " below";
    }
    const Point p1 = point(next()), p2 = point(next());
    const Image::Pixel a = at(image, p1), b = at(image, p2);
    if (fact == "darker") {
        if (brightness(a) + 30 < brightness(b)) return {};
        return show(a) + " is not darker than " + show(b);
    }
    if (fact == "alike") {
        if (std::abs(brightness(a) - brightness(b)) <= 12) return {};
        return show(a) + " and " + show(b) + " differ";
    }
    throw std::runtime_error("unknown fact: " + fact);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: ks_png_check FILE WIDTH HEIGHT [FACT...]\n";
        return 2;
    }
    try {
        const Image image = engine::PngFile::read(argv[1]);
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
        for (int i = 4; i < argc;) {
            const std::string fact = argv[i++];
            if (const std::string why = check(image, fact, argv, i, argc); !why.empty()) {
                std::cerr << argv[1] << ": " << fact << ": " << why << "\n";
                return 1;
            }
        }
        std::cout << argv[1] << ": " << w << "x" << h << ", " << colours.size() << " colours\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
