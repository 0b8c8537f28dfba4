#include "engine/render/cpu/TileWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <vector>

namespace {

using engine::TileWorkers;

// Every job of a batch is run once, by one of the threads or the caller, and a batch that waits for
// another starts none of its jobs before every one of that one is done; a batch without jobs is done
// at once.
TEST(TileWorkers, RunsEachJobOnceAndABatchAfterTheOneItWaitsFor) {
    for (const int helpers : {0, 1, 3}) {
        TileWorkers workers(helpers);
        for (const std::pair<int, int>& counts : {std::pair{40, 60}, {1, 200}, {0, 30}, {25, 0}}) {
            const int first = counts.first, then = counts.second;
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(first + then));
            std::atomic<int> firstDone{0}, early{0}, badThread{0};
            const auto note = [&](int job, int thread) {
                runs[static_cast<std::size_t>(job)].fetch_add(1);
                if (thread < 0 || thread >= workers.width()) badThread.fetch_add(1);
            };
            const TileWorkers::Ticket setUp = workers.add({first, [&](int job, int thread) {
                                                               note(job, thread);
                                                               firstDone.fetch_add(1);
                                                           }});
            const TileWorkers::Ticket tiles = workers.add({then,
                                                           [&](int job, int thread) {
                                                               if (firstDone.load() != first)
                                                                   early.fetch_add(1);
                                                               note(first + job, thread);
                                                           }},
                                                          setUp);
            workers.wait(tiles);
            EXPECT_TRUE(workers.done(setUp));
            for (std::size_t j = 0; j < runs.size(); ++j)
                ASSERT_EQ(runs[j].load(), 1)
                    << helpers << " helpers, job " << j << " of " << first << "+" << then;
            EXPECT_EQ(early.load(), 0) << helpers << " helpers";
            EXPECT_EQ(badThread.load(), 0) << helpers << " helpers";
        }
    }
}

// As a frame is drawn: the next frame's set-up, added while this frame's tiles are drawn, takes
// only what time the tiles leave (no job of it starts while a tile is still free), and waiting for
// the tiles does not wait for it.
TEST(TileWorkers, TakesTheOldestBatchFirst) {
    for (const int helpers : {0, 1, 3}) {
        TileWorkers workers(helpers);
        constexpr int kTiles = 300, kRuns = 50;
        std::atomic<int> tilesTaken{0}, runsDone{0}, jumped{0};
        const TileWorkers::Ticket tiles = workers.add({kTiles, [&](int, int) { tilesTaken.fetch_add(1); }});
        const TileWorkers::Ticket setUp = workers.add({kRuns, [&](int, int) {
                                                           // The tiles still free were taken before this.
                                                           if (tilesTaken.load() < kTiles - helpers)
                                                               jumped.fetch_add(1);
                                                           runsDone.fetch_add(1);
                                                       }});
        workers.wait(tiles);
        EXPECT_EQ(tilesTaken.load(), kTiles);
        workers.wait(setUp);
        EXPECT_EQ(runsDone.load(), kRuns);
        EXPECT_EQ(jumped.load(), 0) << helpers << " helpers";
    }
}

}  // namespace
