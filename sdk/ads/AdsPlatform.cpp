#include "sdk/ads/AdsPlatform.h"

#include <algorithm>
#include <stdexcept>

namespace sdk {

namespace {

MainThreadPost requirePost(MainThreadPost post) {
    if (!post) throw std::invalid_argument("the ad networks need a main-thread dispatcher");
    return post;
}

AdsConfig checked(AdsConfig config) {
    if (!(config.fillRate >= 0.0 && config.fillRate <= 1.0)) {
        throw std::invalid_argument("ad fill rate must lie in [0, 1]");
    }
    if (config.fillDelay.count() < 0 || config.unskippableLength.count() < 0) {
        throw std::invalid_argument("ad delays must not be negative");
    }
    return config;
}

bool isPlacement(AdKind kind) {
    return kind == AdKind::DefaultPlacement || kind == AdKind::RewardedVideoPlacement;
}

// What a closed rewarded video grants; the game looks only at the event itself.
const Reward kGrantedReward{"coins", 1};

}  // namespace

AdsPlatform::AdsPlatform(engine::Log& log, MainThreadPost post, AdsConfig config)
    : log_(log),
      post_(requirePost(std::move(post))),
      config_(checked(std::move(config))),
      supported_(config_.supported),
      fillRandom_(config_.seed),
      rewarded_(*this),
      orvane_(*this),
      worker_(log) {
    availability_.fill(config_.initial);
}

AdsPlatform::~AdsPlatform() {
    worker_.stop();
}

AdTime AdsPlatform::now() const {
    return config_.clock ? config_.clock() : std::chrono::steady_clock::now();
}

// ---- rules ----

void AdsPlatform::setAvailability(AdKind kind, Availability availability) {
    std::lock_guard lock(mutex_);
    const AdTime t = now();
    // Loads that fell due under the old rule have completed by now.
    completeDueLocked(t);
    availabilityOf(kind) = availability;
    if (isPlacement(kind)) {
        Placement& p = placement(kind);
        p.readyAt.reset();
        if (availability == Availability::Fill && initialized_ && !p.showing)
            p.readyAt = t + config_.fillDelay;
        return;
    }
    for (const auto& weak : ads_) {
        auto ad = weak.lock();
        if (!ad || ad->kind != kind || ad->destroyed) continue;
        switch (availability) {
            case Availability::Available:
                if (ad->load == detail::LoadState::Pending) completeLocked(*ad);
                break;
            case Availability::None:
                // Dropped back to waiting: the request is still out, it just gets no ad.
                if (ad->load != detail::LoadState::Idle) ad->load = detail::LoadState::Pending;
                ad->dueAt.reset();
                ad->displayed = false;
                break;
            case Availability::Fill:
                if (ad->load == detail::LoadState::Pending) startFillLocked(*ad, t);
                break;
        }
    }
}

void AdsPlatform::setResult(ShowResult result) {
    std::lock_guard lock(mutex_);
    result_ = result;
}

void AdsPlatform::setSupported(bool supported) {
    std::lock_guard lock(mutex_);
    supported_ = supported;
}

bool AdsPlatform::apply(const AdsRule& rule) {
    switch (rule.action) {
        case AdsRule::Action::SetAvailability:
            setAvailability(rule.kind, rule.availability);
            return true;
        case AdsRule::Action::SetResult:
            setResult(rule.result);
            return true;
        case AdsRule::Action::SetSupported:
            setSupported(rule.supported);
            return true;
        case AdsRule::Action::Close:
            return close();
    }
    return false;
}

bool AdsPlatform::close() {
    std::lock_guard lock(mutex_);
    if (showing_.empty()) return false;
    ShowingEntry entry = std::move(showing_.back());
    showing_.pop_back();
    const AdTime t = now();

    if (isPlacement(entry.kind)) {
        Placement& p = placement(entry.kind);
        p.showing = false;
        p.readyAt.reset();
        if (availabilityOf(entry.kind) == Availability::Fill) p.readyAt = t + config_.fillDelay;
        // The result as the rules stand when the person closes the video.
        if (entry.resultCallback) deliverResultLocked(std::move(entry.resultCallback), result_);
        return true;
    }

    const detail::AdState& closedAd = *entry.ad;
    // One task per handler attached at this moment, so that a handler that throws keeps none of
    // the others from running. Each looks its handler up when it runs: one detached meanwhile, or
    // of an ad released meanwhile, no longer runs.
    for (const auto& [id, handler] : closedAd.rewardedHandlers) {
        worker_.enqueue([this, ad = entry.ad, id = id] {
            if (auto h = attachedHandler(ad->rewardedHandlers, id)) h(kGrantedReward);
        });
    }
    for (const auto& [id, handler] : closedAd.closedHandlers) {
        worker_.enqueue([this, ad = entry.ad, id = id, args = AdEventArgs{entry.kind, closedAd.adUnitId}] {
            if (auto h = attachedHandler(ad->closedHandlers, id)) h(args);
        });
    }
    return true;
}

template <typename Handler>
Handler AdsPlatform::attachedHandler(const std::vector<std::pair<HandlerId, Handler>>& handlers,
                                     HandlerId id) const {
    std::lock_guard lock(mutex_);
    for (const auto& [attachedId, handler] : handlers) {
        if (attachedId == id) return handler;
    }
    return {};
}

void AdsPlatform::sync() {
    worker_.drain();
    std::lock_guard lock(mutex_);
    completeDueLocked(now());
}

// ---- read-backs ----

std::string AdsPlatform::showCountsText() const {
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

int AdsPlatform::showCount(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return shows_[static_cast<int>(kind)];
}

std::optional<ShowingAd> AdsPlatform::showing() const {
    std::lock_guard lock(mutex_);
    if (showing_.empty()) return std::nullopt;
    const ShowingEntry& top = showing_.back();
    const bool closable =
        top.kind != AdKind::RewardedVideoPlacement || now() - top.since >= config_.unskippableLength;
    return ShowingAd{top.kind, top.name, closable};
}

std::vector<BannerInfo> AdsPlatform::visibleBanners() const {
    std::lock_guard lock(mutex_);
    std::vector<BannerInfo> banners;
    for (const auto& banner : banners_) {
        if (banner->displayed) banners.push_back({banner->adUnitId, banner->size, banner->position});
    }
    return banners;
}

std::vector<AdRequestRecord> AdsPlatform::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<InitializeRecord> AdsPlatform::initializations() const {
    std::lock_guard lock(mutex_);
    return initializations_;
}

// ---- first network ----

std::shared_ptr<detail::AdState> AdsPlatform::createAd(AdKind kind, std::string adUnitId, AdSize size,
                                                       AdPosition position) {
    auto ad = std::make_shared<detail::AdState>();
    ad->kind = kind;
    ad->adUnitId = std::move(adUnitId);
    ad->size = size;
    ad->position = position;
    std::lock_guard lock(mutex_);
    pruneLocked();
    ads_.push_back(ad);
    if (kind == AdKind::Banner) banners_.push_back(ad);
    return ad;
}

void AdsPlatform::load(detail::AdState& ad, const AdRequest& request, const std::string* adUnitId) {
    std::lock_guard lock(mutex_);
    const AdTime t = now();
    completeDueLocked(t);
    if (ad.destroyed) {
        log_.warning("ads: load of a released " + std::string(adKindName(ad.kind)) + " ignored");
        return;
    }
    if (adUnitId) ad.adUnitId = *adUnitId;
    requests_.push_back({ad.kind, ad.adUnitId, request.testDevices()});
    // A loaded ad stays loaded, and a load already on its way stands for this one too.
    if (ad.load != detail::LoadState::Idle) return;
    switch (availabilityOf(ad.kind)) {
        case Availability::Available:
            completeLocked(ad);
            break;
        case Availability::None:
            ad.load = detail::LoadState::Pending;
            ad.dueAt.reset();
            break;
        case Availability::Fill:
            startFillLocked(ad, t);
            break;
    }
}

bool AdsPlatform::isLoaded(detail::AdState& ad) {
    std::lock_guard lock(mutex_);
    completeDueLocked(now());
    return !ad.destroyed && ad.load == detail::LoadState::Loaded;
}

void AdsPlatform::show(const std::shared_ptr<detail::AdState>& ad) {
    std::lock_guard lock(mutex_);
    const AdTime t = now();
    completeDueLocked(t);
    if (ad->destroyed || ad->load != detail::LoadState::Loaded) {
        log_.warning("ads: show of " + std::string(adKindName(ad->kind)) + " '" + ad->adUnitId +
                     "' ignored: nothing loaded");
        return;
    }
    // Shown means consumed: the next show needs the next load.
    ad->load = detail::LoadState::Idle;
    ++shows_[static_cast<int>(ad->kind)];
    showing_.push_back({ad->kind, ad->adUnitId, ad, {}, t});
}

void AdsPlatform::destroy(detail::AdState& ad) {
    {
        std::lock_guard lock(mutex_);
        ad.destroyed = true;
        ad.load = detail::LoadState::Idle;
        ad.dueAt.reset();
        ad.displayed = false;
        ad.closedHandlers.clear();
        ad.rewardedHandlers.clear();
    }
    // No handler of this ad starts any more, but one may be running on the SDK thread: wait for
    // it, so that none runs once the owner has gone.
    worker_.drain();
}

template <typename Handler>
HandlerId AdsPlatform::attach(const detail::AdState& ad, std::vector<std::pair<HandlerId, Handler>>& handlers,
                              Handler handler) {
    std::lock_guard lock(mutex_);
    if (ad.destroyed || !handler) return 0;
    const HandlerId id = nextHandlerId_++;
    handlers.emplace_back(id, std::move(handler));
    return id;
}

HandlerId AdsPlatform::addClosedHandler(detail::AdState& ad, ClosedHandler handler) {
    return attach(ad, ad.closedHandlers, std::move(handler));
}

HandlerId AdsPlatform::addRewardedHandler(detail::AdState& ad, RewardedHandler handler) {
    return attach(ad, ad.rewardedHandlers, std::move(handler));
}

void AdsPlatform::removeHandler(detail::AdState& ad, HandlerId id) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(ad.closedHandlers, [id](const auto& entry) { return entry.first == id; });
        std::erase_if(ad.rewardedHandlers, [id](const auto& entry) { return entry.first == id; });
    }
    worker_.drain();
}

void AdsPlatform::setBannerHidden(detail::AdState& banner, bool hidden) {
    std::lock_guard lock(mutex_);
    completeDueLocked(now());
    if (banner.destroyed) return;
    banner.hidden = hidden;
    if (hidden) {
        banner.displayed = false;
    } else if (banner.load == detail::LoadState::Loaded && !banner.displayed) {
        banner.displayed = true;
        ++shows_[static_cast<int>(AdKind::Banner)];
    }
}

bool AdsPlatform::isBannerDisplayed(const detail::AdState& banner) const {
    std::lock_guard lock(mutex_);
    return banner.displayed;
}

// ---- second network ----

bool AdsPlatform::orvaneSupported() const {
    std::lock_guard lock(mutex_);
    return supported_;
}

void AdsPlatform::orvaneInitialize(std::string gameId, bool testMode) {
    std::lock_guard lock(mutex_);
    initializations_.push_back({std::move(gameId), testMode});
    if (!supported_) {
        log_.warning("ads: the second network does not support this platform; initialise ignored");
        return;
    }
    if (initialized_) return;
    initialized_ = true;
    const AdTime t = now();
    for (AdKind kind : {AdKind::DefaultPlacement, AdKind::RewardedVideoPlacement}) {
        if (availabilityOf(kind) == Availability::Fill) placement(kind).readyAt = t + config_.fillDelay;
    }
}

bool AdsPlatform::orvaneInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::optional<AdKind> AdsPlatform::placementKind(std::string_view name) {
    if (name.empty()) return AdKind::DefaultPlacement;
    if (name == OrvaneAds::kRewardedVideo) return AdKind::RewardedVideoPlacement;
    return std::nullopt;
}

bool AdsPlatform::placementReadyLocked(AdKind kind, AdTime now) const {
    const Placement& p = placement(kind);
    if (!initialized_ || p.showing) return false;
    switch (availabilityOf(kind)) {
        case Availability::Available:
            return true;
        case Availability::None:
            return false;
        case Availability::Fill:
            return p.readyAt && now >= *p.readyAt;
    }
    return false;
}

bool AdsPlatform::placementReady(std::string_view name) const {
    const auto kind = placementKind(name);
    if (!kind) return false;
    std::lock_guard lock(mutex_);
    return placementReadyLocked(*kind, now());
}

void AdsPlatform::showPlacement(std::string_view name, ShowOptions options) {
    const auto kind = placementKind(name);
    std::lock_guard lock(mutex_);
    const AdTime t = now();
    if (!kind || !placementReadyLocked(*kind, t)) {
        log_.warning("ads: show of placement '" + std::string(name.empty() ? "default" : name) +
                     "' failed: not ready");
        if (options.resultCallback)
            deliverResultLocked(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    Placement& p = placement(*kind);
    p.showing = true;
    p.readyAt.reset();
    ++shows_[static_cast<int>(*kind)];
    showing_.push_back({*kind, std::string(name), nullptr, std::move(options.resultCallback), t});
}

// ---- helpers (mutex_ held) ----

void AdsPlatform::completeDueLocked(AdTime t) {
    for (const auto& weak : ads_) {
        auto ad = weak.lock();
        if (!ad || ad->destroyed || ad->load != detail::LoadState::Pending || !ad->dueAt) continue;
        if (availabilityOf(ad->kind) == Availability::Fill && *ad->dueAt <= t) completeLocked(*ad);
    }
}

void AdsPlatform::completeLocked(detail::AdState& ad) {
    ad.load = detail::LoadState::Loaded;
    ad.dueAt.reset();
    if (ad.kind == AdKind::Banner && !ad.hidden && !ad.displayed) {
        ad.displayed = true;
        ++shows_[static_cast<int>(AdKind::Banner)];
    }
}

void AdsPlatform::startFillLocked(detail::AdState& ad, AdTime t) {
    // Compared as integers so that a seed gives the same fills with every standard library.
    const auto threshold = static_cast<std::uint64_t>(config_.fillRate * 4294967296.0);
    if (static_cast<std::uint64_t>(fillRandom_()) < threshold) {
        ad.load = detail::LoadState::Pending;
        ad.dueAt = t + config_.fillDelay;
    } else {
        // No fill: the load has failed and is not retried, as with a real network.
        ad.load = detail::LoadState::Idle;
        ad.dueAt.reset();
    }
}

void AdsPlatform::deliverResultLocked(std::function<void(ShowResult)> callback, ShowResult result) {
    // Raised on the SDK thread like the first network's events, then handed to the main thread.
    worker_.enqueue([this, callback = std::move(callback), result]() mutable {
        post_([callback = std::move(callback), result] { callback(result); });
    });
}

void AdsPlatform::pruneLocked() {
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
}

}  // namespace sdk
