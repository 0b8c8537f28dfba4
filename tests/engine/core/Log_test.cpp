/*
 * Checks that takeNew hands out each logged line once, while lines() and contains() still cover
 * lines already taken, with "tw" matching inside "two".
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, TakeNewReturnsOnlyLinesSinceThePreviousTake) {
    engine::Log log;
    log.setEcho(false);
    log.info("one");
    log.error("two");
    auto first = log.takeNew();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].level, engine::LogLevel::Error);
    log.info("three");
    auto second = log.takeNew();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text, "three");
    EXPECT_TRUE(log.contains("tw"));
    EXPECT_EQ(log.lines().size(), 3u);
}
