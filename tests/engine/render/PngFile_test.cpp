/*
 * Writes small images to a temporary folder and reads them back, then checks that unreadable,
 * missing and empty pictures end in an IoError.
 */
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/IoError.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PngFile, WritesAndReadsBackEveryPixel) {
    tests::TempDir dir;
    // Width and height differ, and the far corner gets its own colour, so swapped axes or channels
    // would show.
    engine::Image image(3, 2, {10, 20, 30, 255});
    image.set(2, 1, {250, 0, 5, 255});
    engine::PngFile::write(image, dir.path() / "a.png");
    const engine::Image back = engine::PngFile::read(dir.path() / "a.png");
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.at(0, 0), (engine::Image::Pixel{10, 20, 30, 255}));
    EXPECT_EQ(back.at(2, 1), (engine::Image::Pixel{250, 0, 5, 255}));
}

TEST(PngFile, RefusesWhatIsNotAPicture) {
    tests::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read.
    std::ofstream(dir.path() / "text.png") << "not a picture";
    EXPECT_THROW(engine::PngFile::read(dir.path() / "text.png"), engine::IoError);
    EXPECT_THROW(engine::PngFile::read(dir.path() / "missing.png"), engine::IoError);
    EXPECT_THROW(engine::PngFile::write(engine::Image(), dir.path() / "empty.png"), engine::IoError);
    // A refused write must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "empty.png"));
}

}  // namespace
