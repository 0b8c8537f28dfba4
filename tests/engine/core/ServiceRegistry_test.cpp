// Services are found by type, the first provided of a type first, however often and in whatever
// order they are asked for; a type asked for before it is provided is found once it is; and a
// service that asks for others as the registry clears finds only those still there.

#include "engine/core/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Audio {
    int id = 0;
};
struct Input {
    int id = 0;
};
// Asks for the audio service as it goes.
struct Watcher {
    engine::ServiceRegistry* registry = nullptr;
    const Audio** sawAudio = nullptr;
    ~Watcher() { *sawAudio = registry->find<Audio>(); }
};

TEST(ServiceRegistry, FindsTheFirstOfATypeWhateverWasAskedBeforeAndLetsGoOfAllOnClear) {
    engine::ServiceRegistry registry;
    EXPECT_EQ(registry.find<Audio>(), nullptr) << "asked for before it is there";
    Audio& first = registry.provide(std::make_shared<Audio>(Audio{1}));
    EXPECT_EQ(registry.find<Audio>(), &first);
    int made = 0;
    registry.provideOnDemand<Input>([&] {
        ++made;
        return std::make_shared<Input>(Input{2});
    });
    registry.provide(std::make_shared<Audio>(Audio{3}));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(registry.find<Audio>()->id, 1) << "the first of its type, round " << round;
        EXPECT_EQ(registry.find<Input>()->id, 2);
    }
    EXPECT_EQ(made, 1) << "made on the first ask only";

    // As the registry clears (the last provided first), a service that goes asks for the audio.
    const Audio* sawAudio = nullptr;
    auto watcher = std::make_shared<Watcher>();
    watcher->registry = &registry;
    watcher->sawAudio = &sawAudio;
    registry.provide(std::move(watcher));
    registry.clear();
    EXPECT_EQ(sawAudio, &first) << "the audio was still there when the watcher went";
    EXPECT_EQ(registry.find<Audio>(), nullptr);
    EXPECT_EQ(registry.find<Input>(), nullptr);
    Audio& again = registry.provide(std::make_shared<Audio>(Audio{4}));
    EXPECT_EQ(registry.find<Audio>(), &again) << "nothing of the cleared ones is remembered";
}

}  // namespace
