// Compares two captures of one scene: `ks_png_compare A B LEVELS [SHARE]` exits 0 when both PNGs have
// one size and no channel differs by more than LEVELS (of 255) but in at most SHARE of the pixels
// (none when it is left out), else prints where they part and exits 1.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/render/PngFile.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: ks_png_compare A B LEVELS [SHARE]\n";
        return 2;
    }
    try {
        const engine::Image a = engine::PngFile::read(argv[1]);
        const engine::Image b = engine::PngFile::read(argv[2]);
        const int levels = std::stoi(argv[3]);
        const double share = argc == 5 ? std::stod(argv[4]) : 0.0;
        if (a.width() != b.width() || a.height() != b.height()) {
            std::cerr << argv[1] << " is " << a.width() << "x" << a.height() << ", " << argv[2] << " is "
                      << b.width() << "x" << b.height() << "\n";
            return 1;
        }
        int worst = 0, worstX = 0, worstY = 0;
        long beyond = 0;
        double sum = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const auto p = a.at(x, y), q = b.at(x, y);
                int d = 0;
                for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
                sum += d;
                if (d > levels) ++beyond;
                if (d > worst) worst = d, worstX = x, worstY = y;
            }
        }
        const double mean = sum / (double(a.width()) * a.height());
        std::cout << argv[1] << " against " << argv[2] << ": largest difference " << worst << " at ("
                  << worstX << ", " << worstY << "), mean " << mean << ", " << beyond << " pixels beyond "
                  << levels << "\n";
        return static_cast<double>(beyond) <= share * a.width() * a.height() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
