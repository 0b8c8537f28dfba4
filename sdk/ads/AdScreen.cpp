/*
 * Keeps the stack of full-screen ads and the show counts behind one mutex. Pushing an ad counts it
 * too, while closing removes the latest and then runs its close action on the caller's thread.
 * Closing never lowers a count.
 */
#include "sdk/ads/AdScreen.h"

namespace sdk {

void AdScreen::push(Entry entry) {
    std::lock_guard lock(mutex_);
    ++shows_[static_cast<int>(entry.kind)];
    stack_.push_back(std::move(entry));
}

void AdScreen::countShow(AdKind kind) {
    std::lock_guard lock(mutex_);
    ++shows_[static_cast<int>(kind)];
}

bool AdScreen::closeTop() {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        if (stack_.empty()) return false;
        // Moved out before the pop, so the close action outlives its place in the stack.
        entry = std::move(stack_.back());
        stack_.pop_back();
    }
    // Outside the lock: the network takes its own, and may show the next ad as it goes.
    if (entry.onClose) entry.onClose();
    return true;
}

std::optional<ShowingAd> AdScreen::top(AdTime now) const {
    std::lock_guard lock(mutex_);
    if (stack_.empty()) return std::nullopt;
    const Entry& top = stack_.back();
    // Closable from the exact moment on, but only reported here: closeTop() does not check the
    // time.
    return ShowingAd{top.kind, top.name, now >= top.closableAt};
}

int AdScreen::showCount(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return shows_[static_cast<int>(kind)];
}

std::string AdScreen::showCountsText() const {
    std::lock_guard lock(mutex_);
    std::string text = "ads = ";
    for (int i = 0; i < kAdKindCount; ++i) {
        if (i > 0) text += ", ";
        text += adKindName(static_cast<AdKind>(i));
        text += ' ';
        text += std::to_string(shows_[i]);
    }
    return text;
}

}  // namespace sdk
