#include "sdk/ads/FirstNetworkBackend.h"

#include <algorithm>

namespace sdk {

namespace {
// What a closed rewarded video grants; the game looks only at the event itself.
const Reward kGrantedReward{"coins", 1};
}  // namespace

FirstNetworkBackend::FirstNetworkBackend(engine::Log& log, const AdsConfig& config, AdWorker& worker,
                                         AdScreen& screen)
    : log_(log),
      config_(config),
      worker_(worker),
      screen_(screen),
      fillRandom_(config.seed),
      rewarded_(*this) {
    availability_.fill(config_.initial);
}

// ---- control ----

void FirstNetworkBackend::setAvailability(AdKind kind, Availability availability) {
    std::lock_guard lock(mutex_);
    const AdTime t = config_.now();
    // Loads that fell due under the old rule have completed by now.
    completeDueLocked(t);
    availabilityOf(kind) = availability;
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

void FirstNetworkBackend::completeDue() {
    std::lock_guard lock(mutex_);
    completeDueLocked(config_.now());
}

std::vector<BannerInfo> FirstNetworkBackend::visibleBanners() const {
    std::lock_guard lock(mutex_);
    std::vector<BannerInfo> banners;
    for (const auto& banner : banners_) {
        if (banner->displayed) banners.push_back({banner->adUnitId, banner->size, banner->position});
    }
    return banners;
}

std::vector<AdRequestRecord> FirstNetworkBackend::requests() const {
    std::lock_guard lock(mutex_);
    return {requests_.begin(), requests_.end()};
}

// ---- handles ----

std::shared_ptr<detail::AdState> FirstNetworkBackend::createAd(AdKind kind, std::string adUnitId, AdSize size,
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

void FirstNetworkBackend::load(detail::AdState& ad, const AdRequest& request, const std::string* adUnitId) {
    std::lock_guard lock(mutex_);
    const AdTime t = config_.now();
    completeDueLocked(t);
    if (ad.destroyed) {
        log_.warning("ads: load of a released " + std::string(adKindName(ad.kind)) + " ignored");
        return;
    }
    if (adUnitId) ad.adUnitId = *adUnitId;
    requests_.push_back({ad.kind, ad.adUnitId, request.testDevices()});
    if (requests_.size() > kRecentRequests) requests_.pop_front();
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

bool FirstNetworkBackend::isLoaded(detail::AdState& ad) {
    std::lock_guard lock(mutex_);
    completeDueLocked(config_.now());
    return !ad.destroyed && ad.load == detail::LoadState::Loaded;
}

void FirstNetworkBackend::show(const std::shared_ptr<detail::AdState>& ad) {
    std::lock_guard lock(mutex_);
    const AdTime t = config_.now();
    completeDueLocked(t);
    if (ad->destroyed || ad->load != detail::LoadState::Loaded) {
        log_.warning("ads: show of " + std::string(adKindName(ad->kind)) + " '" + ad->adUnitId +
                     "' ignored: nothing loaded");
        return;
    }
    // Shown means consumed: the next show needs the next load.
    ad->load = detail::LoadState::Idle;
    screen_.push({ad->kind, ad->adUnitId, t, [this, ad] { closed(ad); }});
}

void FirstNetworkBackend::closed(const std::shared_ptr<detail::AdState>& ad) {
    std::lock_guard lock(mutex_);
    // One task per handler attached at this moment, so that a handler that throws keeps none of
    // the others from running. Each looks its handler up when it runs: one detached meanwhile, or
    // of an ad released meanwhile, no longer runs.
    for (const auto& [id, handler] : ad->rewardedHandlers) {
        worker_.enqueue([this, ad, id = id] {
            if (auto h = attachedHandler(ad->rewardedHandlers, id)) h(kGrantedReward);
        });
    }
    for (const auto& [id, handler] : ad->closedHandlers) {
        worker_.enqueue([this, ad, id = id, args = AdEventArgs{ad->kind, ad->adUnitId}] {
            if (auto h = attachedHandler(ad->closedHandlers, id)) h(args);
        });
    }
}

template <typename Handler>
Handler FirstNetworkBackend::attachedHandler(const std::vector<std::pair<HandlerId, Handler>>& handlers,
                                             HandlerId id) const {
    std::lock_guard lock(mutex_);
    for (const auto& [attachedId, handler] : handlers) {
        if (attachedId == id) return handler;
    }
    return {};
}

void FirstNetworkBackend::destroy(detail::AdState& ad) {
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
HandlerId FirstNetworkBackend::attach(const detail::AdState& ad,
                                      std::vector<std::pair<HandlerId, Handler>>& handlers, Handler handler) {
    std::lock_guard lock(mutex_);
    if (ad.destroyed || !handler) return 0;
    const HandlerId id = nextHandlerId_++;
    handlers.emplace_back(id, std::move(handler));
    return id;
}

HandlerId FirstNetworkBackend::addClosedHandler(detail::AdState& ad, ClosedHandler handler) {
    return attach(ad, ad.closedHandlers, std::move(handler));
}

HandlerId FirstNetworkBackend::addRewardedHandler(detail::AdState& ad, RewardedHandler handler) {
    return attach(ad, ad.rewardedHandlers, std::move(handler));
}

void FirstNetworkBackend::removeHandler(detail::AdState& ad, HandlerId id) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(ad.closedHandlers, [id](const auto& entry) { return entry.first == id; });
        std::erase_if(ad.rewardedHandlers, [id](const auto& entry) { return entry.first == id; });
    }
    worker_.drain();
}

void FirstNetworkBackend::setBannerHidden(detail::AdState& banner, bool hidden) {
    std::lock_guard lock(mutex_);
    completeDueLocked(config_.now());
    if (banner.destroyed) return;
    banner.hidden = hidden;
    if (hidden) {
        banner.displayed = false;
    } else if (banner.load == detail::LoadState::Loaded && !banner.displayed) {
        banner.displayed = true;
        screen_.countShow(AdKind::Banner);
    }
}

bool FirstNetworkBackend::isBannerDisplayed(const detail::AdState& banner) const {
    std::lock_guard lock(mutex_);
    return banner.displayed;
}

// ---- helpers (mutex_ held) ----

void FirstNetworkBackend::completeDueLocked(AdTime t) {
    for (const auto& weak : ads_) {
        auto ad = weak.lock();
        if (!ad || ad->destroyed || ad->load != detail::LoadState::Pending || !ad->dueAt) continue;
        if (availabilityOf(ad->kind) == Availability::Fill && *ad->dueAt <= t) completeLocked(*ad);
    }
}

void FirstNetworkBackend::completeLocked(detail::AdState& ad) {
    ad.load = detail::LoadState::Loaded;
    ad.dueAt.reset();
    if (ad.kind == AdKind::Banner && !ad.hidden && !ad.displayed) {
        ad.displayed = true;
        screen_.countShow(AdKind::Banner);
    }
}

void FirstNetworkBackend::startFillLocked(detail::AdState& ad, AdTime t) {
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

void FirstNetworkBackend::pruneLocked() {
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
}

}  // namespace sdk
