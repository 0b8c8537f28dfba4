#pragma once
// A first-network ad request: the test-device entries a load is made with.

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class AdRequest {
  public:
    // The test-device entry that stands for any emulator.
    static constexpr std::string_view kTestDeviceSimulator = "SIMULATOR";

    class Builder {
      public:
        // Entries are kept as given, in order, the empty string included.
        Builder& addTestDevice(std::string deviceId);
        AdRequest build() const;

      private:
        std::vector<std::string> testDevices_;
    };

    const std::vector<std::string>& testDevices() const { return testDevices_; }

  private:
    explicit AdRequest(std::vector<std::string> testDevices) : testDevices_(std::move(testDevices)) {}

    std::vector<std::string> testDevices_;
};

}  // namespace sdk
