#pragma once
// The running activity of the player (the player class's static "currentActivity"): it starts the
// intents handed to startActivity by passing them on to whoever stands for the system.

#include <functional>
#include <string_view>

#include "sdk/android/IntentRecord.h"
#include "sdk/android/JavaPeer.h"

namespace sdk {

class ActivityPeer : public JavaPeer {
  public:
    static constexpr std::string_view kClass = "android.app.Activity";

    explicit ActivityPeer(std::function<void(const IntentRecord&)> start) : start_(std::move(start)) {}

    std::string_view className() const override { return kClass; }
    bool call(std::string_view method, const std::vector<JavaValue>& args) override;

  private:
    std::function<void(const IntentRecord&)> start_;
};

}  // namespace sdk
