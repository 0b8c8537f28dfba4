#include "engine/render/cpu/TileWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using engine::TileWorkers;

// Every job of a round is run once, by one of the threads or the caller, and none of the second
// batch starts before every one of the first is done; a batch with no jobs is passed over.
TEST(TileWorkers, RunsEachJobOnceAndTheSecondBatchAfterTheWholeFirst) {
    for (const int helpers : {0, 1, 3}) {
        TileWorkers workers(helpers);
        for (const std::pair<int, int>& batches : {std::pair{40, 60}, {1, 200}, {0, 30}, {25, 0}}) {
            const int first = batches.first, then = batches.second;
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(first + then));
            std::atomic<int> firstDone{0}, early{0}, badThread{0};
            const auto note = [&](int job, int thread) {
                runs[static_cast<std::size_t>(job)].fetch_add(1);
                if (thread < 0 || thread >= workers.width()) badThread.fetch_add(1);
            };
            workers.start({first,
                           [&](int job, int thread) {
                               note(job, thread);
                               firstDone.fetch_add(1);
                           }},
                          {then, [&](int job, int thread) {
                               if (firstDone.load() != first) early.fetch_add(1);
                               note(first + job, thread);
                           }});
            workers.finish();
            for (std::size_t j = 0; j < runs.size(); ++j)
                ASSERT_EQ(runs[j].load(), 1)
                    << helpers << " helpers, job " << j << " of " << first << "+" << then;
            EXPECT_EQ(early.load(), 0) << helpers << " helpers";
            EXPECT_EQ(badThread.load(), 0) << helpers << " helpers";
        }
    }
}

}  // namespace
