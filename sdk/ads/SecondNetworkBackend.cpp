/*
 * Plays the part of an ad network with two placements. A placement turns ready through its
 * availability rule, show pushes it onto the shared ad screen, and the closure stored with that
 * entry leads back into closed, which begins the next fill and sends the result through the worker
 * to the main-thread post. One mutex covers the placements, the result, the supported flag and the
 * record of initialize calls. No placement is ready until initialize has run while the platform
 * counts as supported.
 */
#include "sdk/ads/SecondNetworkBackend.h"

namespace sdk {

SecondNetworkBackend::SecondNetworkBackend(engine::Log& log, const AdsConfig& config, MainThreadPost post,
                                           AdWorker& worker, AdScreen& screen)
    : log_(log),
      config_(config),
      post_(std::move(post)),
      worker_(worker),
      screen_(screen),
      supported_(config.supported),
      orvane_(*this) {
    default_.availability = config.initial;
    rewardedVideo_.availability = config.initial;
}

// ---- control ----

void SecondNetworkBackend::setAvailability(AdKind kind, Availability availability) {
    std::lock_guard lock(mutex_);
    Placement& p = placement(kind);
    p.availability = availability;
    p.readyAt.reset();
    // Before initialize, or during a show, no fill clock starts here; initialize or closed starts
    // it later. Setting Fill again restarts the wait: with a delay of 5 s, a second call 3 s after
    // the first makes the placement ready 8 s after the first.
    if (availability == Availability::Fill && initialized_ && !p.showing)
        p.readyAt = config_.now() + config_.fillDelay;
}

void SecondNetworkBackend::setResult(ShowResult result) {
    std::lock_guard lock(mutex_);
    result_ = result;
}

void SecondNetworkBackend::setSupported(bool supported) {
    std::lock_guard lock(mutex_);
    // Readiness does not depend on this flag once initialize has succeeded: readyLocked looks at
    // initialized_, so turning support off later leaves ready placements ready.
    supported_ = supported;
}

std::vector<InitializeRecord> SecondNetworkBackend::initializations() const {
    std::lock_guard lock(mutex_);
    return initializations_;
}

// ---- OrvaneAds ----

bool SecondNetworkBackend::supported() const {
    std::lock_guard lock(mutex_);
    return supported_;
}

void SecondNetworkBackend::initialize(std::string gameId, bool testMode) {
    std::lock_guard lock(mutex_);
    // Recorded ahead of both checks, so ignored and repeated calls are listed too.
    initializations_.push_back({std::move(gameId), testMode});
    if (!supported_) {
        log_.warning("ads: the second network does not support this platform; initialise ignored");
        return;
    }
    // A repeated call must leave here, or it would push back a fill that is already running.
    if (initialized_) return;
    initialized_ = true;
    const AdTime t = config_.now();
    for (Placement* p : {&default_, &rewardedVideo_}) {
        if (p->availability == Availability::Fill) p->readyAt = t + config_.fillDelay;
    }
}

bool SecondNetworkBackend::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::optional<AdKind> SecondNetworkBackend::placementKind(std::string_view name) {
    if (name.empty()) return AdKind::DefaultPlacement;
    if (name == OrvaneAds::kRewardedVideo) return AdKind::RewardedVideoPlacement;
    return std::nullopt;
}

bool SecondNetworkBackend::readyLocked(AdKind kind, AdTime now) const {
    const Placement& p = placement(kind);
    if (!initialized_ || p.showing) return false;
    switch (p.availability) {
        case Availability::Available:
            return true;
        case Availability::None:
            return false;
        case Availability::Fill:
            // The exact moment counts as ready: a fill started at 10 s with a 5 s delay is ready
            // at 15 s.
            return p.readyAt && now >= *p.readyAt;
    }
    return false;
}

bool SecondNetworkBackend::ready(std::string_view name) const {
    const auto kind = placementKind(name);
    if (!kind) return false;
    std::lock_guard lock(mutex_);
    return readyLocked(*kind, config_.now());
}

void SecondNetworkBackend::show(std::string_view name, ShowOptions options) {
    const auto kind = placementKind(name);
    std::lock_guard lock(mutex_);
    const AdTime t = config_.now();
    if (!kind || !readyLocked(*kind, t)) {
        log_.warning("ads: show of placement '" + std::string(name.empty() ? "default" : name) +
                     "' failed: not ready");
        // The outcome is Failed whatever setResult chose, and it takes the same route as the
        // result of a closed show.
        if (options.resultCallback)
            deliverResultLocked(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    Placement& p = placement(*kind);
    p.showing = true;
    p.readyAt.reset();
    // The placement that cannot be skipped plays for a while before a person may close it.
    const AdTime closableAt = *kind == AdKind::RewardedVideoPlacement ? t + config_.unskippableLength : t;
    // The closure ends in closed, which locks mutex_ again, and the mutex is not recursive, so it
    // has to run after show has let go of the lock.
    screen_.push({*kind, std::string(name), closableAt,
                  [this, kind = *kind, callback = std::move(options.resultCallback)]() mutable {
                      closed(kind, std::move(callback));
                  }});
}

void SecondNetworkBackend::closed(AdKind kind, std::function<void(ShowResult)> resultCallback) {
    std::lock_guard lock(mutex_);
    Placement& p = placement(kind);
    p.showing = false;
    p.readyAt.reset();
    // The new fill counts from the closing, so time spent on screen does not shorten it.
    if (p.availability == Availability::Fill) p.readyAt = config_.now() + config_.fillDelay;
    // The result as the rules stand when the person closes the video.
    if (resultCallback) deliverResultLocked(std::move(resultCallback), result_);
}

// The callback is queued because mutex_ is held here: one that asked for the next ad would lock it
// twice. The result travels by value, so a later setResult does not change it.
void SecondNetworkBackend::deliverResultLocked(std::function<void(ShowResult)> callback, ShowResult result) {
    // Raised on the SDK thread like the first network's events, then handed to the main thread.
    worker_.enqueue([this, callback = std::move(callback), result]() mutable {
        post_([callback = std::move(callback), result] { callback(result); });
    });
}

}  // namespace sdk
