#include "engine/render/cpu/CpuRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <tuple>
#include <vector>

namespace {

using engine::CpuRaster;
using engine::RasterVertex;

constexpr int kW = 150, kH = 150;  // two by two tiles, the last ones cut short

// A vertex at pixel (x, y) of the frame (rows from the top), window depth `depth`.
RasterVertex at(float x, float y, float depth, glm::vec3 color = glm::vec3(1), float alpha = 1) {
    return {{x / kW * 2 - 1, 1 - y / kH * 2, depth * 2 - 1, 1}, color, alpha};
}

struct Frame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kW * kH, 0);
    std::uint32_t operator()(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kW + x]; }
    int red(int x, int y) const { return static_cast<int>((*this)(x, y) & 0xff); }
};

Frame draw(CpuRaster& raster, const std::function<void(CpuRaster&)>& add, glm::vec3 clear = glm::vec3(0)) {
    Frame f;
    raster.begin({kW, kH}, clear, {});
    add(raster);
    raster.finish(f.pixels.data(), kW);
    return f;
}

const glm::vec3 kRed{1, 0, 0}, kGreen{0, 1, 0};

TEST(CpuRaster, FillsThePixelsWhoseCentresAreInsideAndCullsBackFaces) {
    CpuRaster raster(1);
    // Clockwise as seen: a front face. The square from (10, 10) to (40, 30), as two triangles.
    const Frame front = draw(raster, [](CpuRaster& r) {
        r.triangle(at(10, 10, 0.5f, kRed), at(40, 10, 0.5f, kRed), at(40, 30, 0.5f, kRed),
                   CpuRaster::Mode::Solid);
        r.triangle(at(10, 10, 0.5f, kRed), at(40, 30, 0.5f, kRed), at(10, 30, 0.5f, kRed),
                   CpuRaster::Mode::Solid);
    });
    for (const auto& [x, y, inside] : {std::tuple{10, 10, true},
                                       {39, 29, true},
                                       {25, 20, true},
                                       {9, 20, false},
                                       {40, 20, false},
                                       {25, 30, false},
                                       {25, 9, false}}) {
        EXPECT_EQ(front.red(x, y), inside ? 255 : 0) << x << ", " << y;
    }
    const Frame back = draw(raster, [](CpuRaster& r) {
        r.triangle(at(10, 10, 0.5f, kRed), at(40, 30, 0.5f, kRed), at(40, 10, 0.5f, kRed),
                   CpuRaster::Mode::Solid);
    });
    EXPECT_EQ(back.red(35, 12), 0);
}

// Shadows darken by their alpha where they cover: triangles that share an edge darken each pixel
// once, with neither a gap nor a doubled line between them, over many tiles.
TEST(CpuRaster, NeighboursShareNoPixelAndLeaveNoGap) {
    CpuRaster raster(2);
    const Frame f = draw(
        raster,
        [](CpuRaster& r) {
            // A fan of thin slices round (75, 100), across the frame's tiles.
            const int slices = 37;
            for (int i = 0; i < slices; ++i) {
                const float a0 = 6.2831853f * i / slices, a1 = 6.2831853f * (i + 1) / slices;
                r.triangle(at(75, 100, 0.5f, glm::vec3(0), 0.5f),
                           at(75 + 70 * std::cos(a0), 100 + 70 * std::sin(a0), 0.5f, glm::vec3(0), 0.5f),
                           at(75 + 70 * std::cos(a1), 100 + 70 * std::sin(a1), 0.5f, glm::vec3(0), 0.5f),
                           CpuRaster::Mode::Shadow);
            }
        },
        glm::vec3(1));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float dx = x + 0.5f - 75, dy = y + 0.5f - 100;
            if (dx * dx + dy * dy > 66 * 66) continue;  // inside the fan's inner circle
            ASSERT_EQ(f.red(x, y), 128) << x << ", " << y;
        }
    }
    // A square cut along its diagonal, which runs through pixel centres: each still darkened once.
    const Frame square = draw(
        raster,
        [](CpuRaster& r) {
            const glm::vec3 k(0);
            r.triangle(at(10.5f, 60.5f, 0.5f, k, 0.5f), at(30.5f, 60.5f, 0.5f, k, 0.5f),
                       at(30.5f, 80.5f, 0.5f, k, 0.5f), CpuRaster::Mode::Shadow);
            r.triangle(at(10.5f, 60.5f, 0.5f, k, 0.5f), at(30.5f, 80.5f, 0.5f, k, 0.5f),
                       at(10.5f, 80.5f, 0.5f, k, 0.5f), CpuRaster::Mode::Shadow);
        },
        glm::vec3(1));
    for (int k = 1; k < 19; ++k) EXPECT_EQ(square.red(10 + k, 60 + k), 128) << k;
}

TEST(CpuRaster, TheNearerWinsInWhicheverOrderAndTheSkyFillsOnlyWhatIsLeft) {
    CpuRaster raster(1);
    const auto quad = [](CpuRaster& r, float depth, glm::vec3 c, CpuRaster::Mode mode, float bias = 0) {
        r.triangle(at(0, 0, depth, c), at(kW, 0, depth, c), at(kW, kH / 2.0f, depth, c), mode, bias);
        r.triangle(at(0, 0, depth, c), at(kW, kH / 2.0f, depth, c), at(0, kH / 2.0f, depth, c), mode, bias);
    };
    for (const bool nearFirst : {true, false}) {
        const Frame f = draw(raster, [&](CpuRaster& r) {
            if (nearFirst) quad(r, 0.3f, kRed, CpuRaster::Mode::Solid);
            quad(r, 0.6f, kGreen, CpuRaster::Mode::Solid);
            if (!nearFirst) quad(r, 0.3f, kRed, CpuRaster::Mode::Solid);
            r.triangle(at(0, 0, 1, glm::vec3(0, 0, 1)), at(kW, 0, 1, glm::vec3(0, 0, 1)),
                       at(kW, kH, 1, glm::vec3(0, 0, 1)), CpuRaster::Mode::Sky);
        });
        EXPECT_EQ(f(100, 10) & 0xffffff, 0x0000ffu) << nearFirst;  // red over green, the sky not over either
        EXPECT_EQ(f(140, 90) & 0xffffff, 0xff0000u) << nearFirst;  // the sky where nothing was drawn
        EXPECT_EQ(f(10, 90) & 0xffffff, 0u) << nearFirst;          // outside the sky's triangle: the clear
    }
    // A deck lifted by a bias lies over one at the same depth drawn before it.
    const Frame decks = draw(raster, [&](CpuRaster& r) {
        quad(r, 0.9f, kGreen, CpuRaster::Mode::Solid);
        quad(r, 0.9f, kRed, CpuRaster::Mode::Solid, 4.0f / 16777216.0f);
    });
    EXPECT_EQ(decks.red(70, 20), 255);
}

TEST(CpuRaster, ClipsWhatReachesBehindTheEye) {
    CpuRaster raster(1);
    const Frame f = draw(raster, [](CpuRaster& r) {
        // A floor from under the eye to ahead of it: one corner behind the near plane (w < 0).
        const RasterVertex behind{{0, -1, -3, -1}, kRed, 1};
        const RasterVertex left{{-4, -1, 0.5f, 2}, kRed, 1}, right{{4, -1, 0.5f, 2}, kRed, 1};
        r.triangle(left, right, behind, CpuRaster::Mode::Solid);
        r.triangle(left, behind, right, CpuRaster::Mode::Solid);  // whichever way it turns
        // Wholly behind: nothing.
        r.triangle({{0, 0, -3, -1}, kGreen, 1}, {{1, 0, -3, -1}, kGreen, 1}, {{0, 1, -3, -1}, kGreen, 1},
                   CpuRaster::Mode::Solid);
    });
    EXPECT_EQ(f.red(kW / 2, kH * 9 / 10), 255);  // the floor's near part, low on the screen
    EXPECT_EQ(f.red(kW / 2, kH / 10), 0);
    for (const std::uint32_t p : f.pixels) EXPECT_EQ(p & 0x00ff00u, 0u);
}

// A frame is set up in the other set of tiles while the one before is drawn; each comes out whole.
TEST(CpuRaster, SetsUpTheNextFrameWhileOneIsDrawn) {
    CpuRaster raster(2);
    const auto cover = [](CpuRaster& r, glm::vec3 c) {
        r.triangle(at(0, 0, 0.5f, c), at(kW, 0, 0.5f, c), at(kW, kH, 0.5f, c), CpuRaster::Mode::Solid);
        r.triangle(at(0, 0, 0.5f, c), at(kW, kH, 0.5f, c), at(0, kH, 0.5f, c), CpuRaster::Mode::Solid);
    };
    Frame first, second;
    for (int round = 0; round < 20; ++round) {
        raster.begin({kW, kH}, glm::vec3(0), {});
        cover(raster, kRed);
        raster.start(first.pixels.data(), kW);
        raster.begin({kW, kH}, glm::vec3(0), {});
        cover(raster, kGreen);
        raster.start(second.pixels.data(), kW);
        raster.wait();
        EXPECT_FALSE(raster.drawing());
        ASSERT_EQ(std::count(first.pixels.begin(), first.pixels.end(), 0xff0000ffu), kW * kH) << round;
        ASSERT_EQ(std::count(second.pixels.begin(), second.pixels.end(), 0xff00ff00u), kW * kH) << round;
    }
}

TEST(CpuRaster, LaysTheOverlayOverEachTileOnce) {
    CpuRaster raster(2);
    Frame f;
    raster.begin({kW, kH}, glm::vec3(0), {});
    int area = 0;
    std::mutex guard;
    const CpuRaster::Overlay overlay = [&](std::uint32_t* tile, int pitch, int left, int top, int right,
                                           int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) tile[(y - top) * pitch + (x - left)] += 1;
        }
        std::lock_guard lock(guard);
        area += (right - left) * (bottom - top);
    };
    raster.finish(f.pixels.data(), kW, &overlay);
    EXPECT_EQ(area, kW * kH);
    for (const std::uint32_t p : f.pixels) ASSERT_EQ(p, 0xff000001u);
}

// A frame below the window's size is stretched over it tile by tile: each window pixel takes the
// nearest frame pixel, and the overlay is laid once over every window pixel.
TEST(CpuRaster, StretchesEachTileOverTheWindowWithTheOverlayOnTop) {
    CpuRaster raster(2);
    // Two by two tiles, stretched by sizes that do not divide each other.
    const glm::ivec2 small{200, 150}, window{333, 230};
    const auto pixels = [](glm::ivec2 size) {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(size.x) * size.y, 0);
    };
    // Colours that tell the frame's pixels apart: red by column, green by row.
    const auto add = [&](CpuRaster& r) {
        const auto corner = [&](float x, float y) {
            return RasterVertex{
                {x / small.x * 2 - 1, 1 - y / small.y * 2, 0, 1}, glm::vec3(x / 255.0f, y / 255.0f, 0), 1};
        };
        const float w = static_cast<float>(small.x), h = static_cast<float>(small.y);
        r.triangle(corner(0, 0), corner(w, 0), corner(w, h), CpuRaster::Mode::Solid);
        r.triangle(corner(0, 0), corner(w, h), corner(0, h), CpuRaster::Mode::Solid);
    };
    std::vector<std::uint32_t> plain = pixels(small), stretched = pixels(window);
    raster.begin(small, glm::vec3(0), {});
    add(raster);
    raster.finish(plain.data(), small.x);
    int laid = 0;
    std::mutex guard;
    raster.begin(small, glm::vec3(0), {});
    add(raster);
    raster.start(
        stretched.data(), window.x,
        [&](std::uint32_t* part, int pitch, int left, int top, int right, int bottom) {
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) part[(y - top) * pitch + (x - left)] += 0x1000000u;
            }
            std::lock_guard lock(guard);
            laid += (right - left) * (bottom - top);
        },
        window);
    raster.wait();
    EXPECT_EQ(laid, window.x * window.y);
    for (int y = 0; y < window.y; ++y) {
        for (int x = 0; x < window.x; ++x) {
            const std::uint32_t nearest =
                plain[static_cast<std::size_t>(y * small.y / window.y) * small.x + x * small.x / window.x];
            // The overlay's mark lands in the alpha byte (255 + 1): laid once, it reads 0 there.
            ASSERT_EQ(stretched[static_cast<std::size_t>(y) * window.x + x], nearest + 0x1000000u)
                << x << ", " << y;
        }
    }
}

// Pieces are set up on the drawing threads, a run at a time, and drawn in the order they came:
// however many threads share the work (and so however the pieces fall into runs), every pixel comes
// out the same. Fans overlap one another at one depth, so that only their order decides what shows;
// shadows and the sky, given whole between them, keep their places too.
TEST(CpuRaster, PiecesSetUpOnTheThreadsDrawAsInTheirOrder) {
    constexpr int kPieces = 400, kSides = 24;
    const glm::ivec2 size{300, 200};
    const auto fan = [&](int piece, std::vector<RasterVertex>& corners, std::vector<std::uint32_t>& indices) {
        const float cx = static_cast<float>((piece * 37) % size.x),
                    cy = static_cast<float>((piece * 53) % size.y);
        const glm::vec3 colour((piece % 7) / 6.0f, (piece % 11) / 10.0f, (piece % 5) / 4.0f);
        const auto corner = [&](float x, float y) {
            return RasterVertex{{x / size.x * 2 - 1, 1 - y / size.y * 2, 0, 1}, colour, 1};
        };
        corners.assign(1, corner(cx, cy));
        indices.clear();
        for (int k = 0; k <= kSides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kSides;
            // Clockwise on screen, rows running down: front faces.
            corners.push_back(corner(cx + 40 * std::cos(a), cy - 40 * std::sin(a)));
            if (k > 0)
                indices.insert(indices.end(),
                               {0u, static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(k)});
        }
    };
    const auto drawWith = [&](int helpers, long* triangles) {
        CpuRaster raster(helpers);
        std::vector<std::vector<RasterVertex>> corners(static_cast<std::size_t>(raster.threads()));
        std::vector<std::vector<std::uint32_t>> indices(corners.size());
        raster.begin(size, glm::vec3(0), {});
        raster.setUpBy([&](int piece, int thread, engine::TriangleSetup& to) {
            auto& c = corners[static_cast<std::size_t>(thread)];
            auto& i = indices[static_cast<std::size_t>(thread)];
            fan(piece, c, i);
            to.mesh(c.data(), c.size(), i.data(), i.size(), CpuRaster::Mode::Solid);
        });
        for (int p = 0; p < kPieces; ++p) {
            EXPECT_EQ(raster.piece(kSides + 2), p);
            // (at() places corners on a frame of kW by kH: these cover the whole frame, or half of it.)
            if (p % 100 == 50) {
                const RasterVertex a = at(0, 0, 0.2f, glm::vec3(0), 0.5f),
                                   b = at(kW, 0, 0.2f, glm::vec3(0), 0.5f),
                                   c = at(kW, kH, 0.2f, glm::vec3(0), 0.5f);
                raster.triangle(a, b, c, CpuRaster::Mode::Shadow);
            }
        }
        raster.triangle(at(0, 0, 1, glm::vec3(0, 0, 1)), at(kW, kH, 1, glm::vec3(0, 0, 1)),
                        at(0, kH, 1, glm::vec3(0, 0, 1)), CpuRaster::Mode::Sky);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.x) * size.y);
        raster.finish(pixels.data(), size.x);
        *triangles = raster.triangles();
        return pixels;
    };
    long alone = 0, shared = 0;
    const std::vector<std::uint32_t> byOne = drawWith(0, &alone);
    EXPECT_GT(alone, kPieces * kSides / 2);
    for (const int helpers : {1, 3}) {
        const std::vector<std::uint32_t> byMore = drawWith(helpers, &shared);
        EXPECT_EQ(shared, alone) << helpers;
        std::size_t apart = 0;
        for (std::size_t i = 0; i < byOne.size(); ++i) apart += byOne[i] != byMore[i];
        EXPECT_EQ(apart, 0u) << helpers << " helpers";
    }
}

// Every path draws every pixel alike: opaque triangles over one another, shadows over them, the
// sky and the sun where nothing was drawn, many of them crossing tiles, with colours running past
// 0 and 255. Each wider path is held against the scalar one.
class CpuRasterPaths : public ::testing::TestWithParam<CpuRaster::Path> {
  protected:
    static Frame drawBy(CpuRaster::Path path) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-20, kW + 20), depth(0.05f, 0.95f), colour(-0.2f, 1.2f);
        const auto corner = [&](float alpha) {
            return at(across(random), across(random), depth(random),
                      glm::vec3(colour(random), colour(random), colour(random)), alpha);
        };
        const auto far = [](float x, float y) { return at(x, y, 1, glm::vec3(x / kW, 0.5f, y / kH)); };
        CpuRaster raster(1, path);
        EXPECT_EQ(raster.path(), path);
        raster.begin({kW, kH}, glm::vec3(0.2f), {});
        raster.setSun(glm::mat4(1.0f), glm::vec3(0, 0, -1));
        for (int i = 0; i < 120; ++i) {
            const bool shadow = i % 4 == 3;
            const float alpha = shadow ? 0.6f : 1.0f;
            const RasterVertex a = corner(alpha), b = corner(alpha * 0.2f), c = corner(alpha);
            raster.triangle(a, b, c, shadow ? CpuRaster::Mode::Shadow : CpuRaster::Mode::Solid);
        }
        raster.triangle(far(0, 0), far(kW, 0), far(kW, kH), CpuRaster::Mode::Sky);
        raster.triangle(far(0, 0), far(kW, kH), far(0, kH), CpuRaster::Mode::Sun);
        Frame f;
        raster.finish(f.pixels.data(), kW);
        return f;
    }
};

TEST_P(CpuRasterPaths, DrawTheSamePixelsAsTheScalarPath) {
    if (!CpuRaster::runs(GetParam())) GTEST_SKIP() << "this processor cannot run this path";
    const Frame scalar = drawBy(CpuRaster::Path::Scalar);
    const Frame wide = drawBy(GetParam());
    const std::uint32_t clear = 0xff333333u;
    int apart = 0, drawn = 0;
    for (std::size_t i = 0; i < wide.pixels.size(); ++i) {
        apart += wide.pixels[i] != scalar.pixels[i];
        drawn += scalar.pixels[i] != clear;
    }
    EXPECT_GT(drawn, kW * kH / 2) << "the scene covers most of the frame";
    EXPECT_EQ(apart, 0);
}

INSTANTIATE_TEST_SUITE_P(Wider, CpuRasterPaths,
                         ::testing::Values(CpuRaster::Path::Sse2, CpuRaster::Path::Avx2),
                         [](const auto& info) {
                             return info.param == CpuRaster::Path::Sse2 ? "Sse2" : "Avx2";
                         });

}  // namespace
