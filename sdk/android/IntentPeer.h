#pragma once
// The Java class "android.content.Intent" behind the bridge: its constants and the setters a share
// uses (setAction, setType, putExtra with String values).

#include <string_view>

#include "sdk/android/IntentRecord.h"
#include "sdk/android/JavaPeer.h"

namespace sdk {

class IntentPeer : public JavaPeer {
  public:
    static constexpr std::string_view kClass = "android.content.Intent";
    static constexpr std::string_view kActionSend = "android.intent.action.SEND";
    static constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
    static constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";

    std::string_view className() const override { return kClass; }
    bool call(std::string_view method, const std::vector<JavaValue>& args) override;

    const IntentRecord& record() const { return record_; }

  private:
    IntentRecord record_;
};

}  // namespace sdk
