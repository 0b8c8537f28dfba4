// `ks_make_icon FOLDER SIZE...` writes the game's icon as FOLDER/SIZExSIZE.png for each size.
#include <iostream>
#include <string>

#include "engine/render/PngFile.h"
#include "packaging/icon/IconPainter.h"

// Creates the folder if needed, then paints and writes the sizes in the order given. A size
// outside 1 to 1024, or one that is no number, throws and ends the run, leaving earlier files in
// place. Exit codes: 2 for missing arguments, 1 for a failure, 0 for success.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: ks_make_icon FOLDER SIZE...\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        for (int i = 2; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            if (size < 1 || size > 1024) throw std::invalid_argument(std::string("bad icon size ") + argv[i]);
            engine::PngFile::write(packaging::IconPainter::paint(size),
                                   folder / (std::to_string(size) + "x" + std::to_string(size) + ".png"));
        }
    } catch (const std::exception& e) {
        std::cerr << "ks_make_icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
