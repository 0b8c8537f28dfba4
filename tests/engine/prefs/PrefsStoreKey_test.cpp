// Keys kept by the caller: the same values as by name, in every order of use, and with any store.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

class PrefsKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.path();
        log_.setEcho(false);
    }
    tests::TempDir folder_{"ks-prefs-key"};
    fs::path dir_;
    engine::Log log_;
};

TEST_F(PrefsKeyTest, AKeptKeyAndTheNameReachTheSameValue) {
    // The store is a local of the test body, so it closes before the fixture's folder goes away.
    PrefsStore store(dir_ / "prefs.sqlite", log_);
    PrefsStore::Key key("Int");
    // Looks the key up while nothing is stored, so a key that remembered "absent" would fail the
    // read after the next set.
    EXPECT_EQ(store.getInt(key, 7), 7) << "absent";
    store.setInt("Int", 3000);  // by name after the key was looked up and found absent
    EXPECT_EQ(store.getInt(key), 3000);
    store.setInt(key, 4000);
    EXPECT_EQ(store.getInt("Int"), 4000);
    // Two sets, 3000 by name and 4000 by key, are one pending change, because they concern the
    // same entry.
    EXPECT_EQ(store.pendingCount(), 1u);
    ASSERT_TRUE(store.flush());
    store.setInt(key, 4000);
    EXPECT_EQ(store.pendingCount(), 0u) << "the same value again is nothing to write";
    // The file holds 4000: setting 3000 makes a change pending, and setting 4000 again takes it
    // back, leaving 0.
    store.setInt(key, 3000);
    store.setInt(key, 4000);
    EXPECT_EQ(store.pendingCount(), 0u) << "back to what the file holds";

    store.setString("name", "text");
    PrefsStore::Key name("name");
    EXPECT_EQ(store.getInt(name, -1), -1) << "a string reads as the default";
    // An int set through the key replaces the string stored under that name.
    store.setInt(name, 5);
    EXPECT_EQ(store.getInt("name"), 5);
}

TEST_F(PrefsKeyTest, AKeyWrittenThroughIsDurableAndWorksWithEachStoreItMeets) {
    PrefsStore::Key key("aaa7");
    {
        PrefsStore first(dir_ / "first.sqlite", log_);
        first.setInt(key, 1);
        ASSERT_TRUE(first.flush());
        PrefsStore second(dir_ / "second.sqlite", log_);
        // The key was last used with `first`, where it is 1; `second` has a new file, so the
        // default -1 must come back.
        EXPECT_EQ(second.getInt(key, -1), -1) << "the key kept the first store's value";
        second.setInt(key, 2);
        // Reads alternate between the stores after both were written through the one key: 1 and 2
        // must stay apart.
        EXPECT_EQ(first.getInt(key), 1);
        EXPECT_EQ(second.getInt(key), 2);
    }
    // Both stores are closed by now, so the 1 has to come from the file, through a key that has
    // outlived the stores it was used with.
    PrefsStore reopened(dir_ / "first.sqlite", log_);
    EXPECT_EQ(reopened.getInt(key), 1);
}

}  // namespace
