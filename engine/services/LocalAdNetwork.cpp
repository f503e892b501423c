/*
 * Plays the part of an ad SDK inside the process: calls change state and write to the log, and
 * poll() turns that state into outcomes and events on later frames. A load fills one of two slots,
 * a show empties its slot and takes the single full-screen place, and closeNow() gives that place
 * back. Loads are refused until a poll has finished what initialize() began. Banners and icon
 * views are listed as raw pointers the network does not own, so each must leave its list before it
 * is destroyed.
 */
#include "engine/services/LocalAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/IconAdView.h"

namespace zn::ads {

// A banner of the local network. It outlives neither its network's bookkeeping nor its
// holder: whichever goes first tells the other.
class LocalBanner : public BannerView {
public:
    LocalBanner(LocalAdNetwork* net, int id) : net_(net), id_(id) {}
    ~LocalBanner() override {
        if (net_) net_->bannerGone(*this);
    }
    void show(int placement) override {
        placement_ = placement;
        if (net_) net_->bannerShown(*this, placement);
        // Once the network is gone, show() still records the placement but the banner stays
        // invisible.
        visible_ = net_ != nullptr;
    }
    void hide() override {
        if (net_) net_->bannerHidden(*this);
        visible_ = false;
    }
    bool visible() const override { return visible_; }

    int id() const { return id_; }
    int placement() const { return placement_; }
    void networkGone() { net_ = nullptr; visible_ = false; }
    // Only clears the flag and does not call back into the network, so hideAllAds() logs one
    // summary line instead of one per banner.
    void hideByNetwork() { visible_ = false; }

private:
    LocalAdNetwork* net_;
    int id_;
    int placement_ = 0;
    bool visible_ = false;
};

// log_ is built from clock_, so clock_ must stay declared before it in the class. A fill mode from
// fillModeOverride() wins over the one in the options.
LocalAdNetwork::LocalAdNetwork(Options options)
    : settings_(options.settings),
      clock_(options.clock ? options.clock : AdClock(engineClock)),
      log_(options.logPath, clock_),
      random_(options.seed) {
    if (auto over = fillModeOverride()) settings_.fill = *over;
}

LocalAdNetwork::~LocalAdNetwork() {
    // Holders may keep a banner longer than the network lives; clearing its pointer here stops its
    // destructor from calling bannerGone() on a dead object.
    for (LocalBanner* b : banners_) b->networkGone();
    for (IconAdView* v : icons_) v->shownByNetwork(false);
}

// Also decides loads already under way, because the fill is drawn when a load falls due and not
// when it is requested.
void LocalAdNetwork::setFillMode(FillMode mode) {
    settings_.fill = mode;
    log_.write("setFillMode", std::nullopt, fillModeName(mode));
}

// --- initialisation -------------------------------------------------------------------

void LocalAdNetwork::initialize(bool consentGranted) {
    // A repeated call is only logged, so the consent given the first time stands.
    if (initState_ != InitState::None) {
        log_.write("initialize", std::nullopt, initState_ == InitState::Done ? "already initialised" : "already initialising");
        return;
    }
    consent_ = consentGranted;
    initState_ = InitState::Pending;
    initRequested_ = clock_();
    log_.write("initialize", std::nullopt, consentGranted ? "consent granted" : "consent refused");
}

// --- loading --------------------------------------------------------------------------

bool LocalAdNetwork::due(const Slot& s, const AdClockReading& now) const {
    // The frame test keeps an outcome out of the frame that asked for it, even with zero latency.
    // With latency 0.5, a request at t=5.0 in frame 10 is due at the first poll from frame 11 on
    // where t is at least 5.5.
    return s.state == SlotState::Loading && now.frame > s.requestFrame && now.t >= s.requestedAt + settings_.latency;
}

bool LocalAdNetwork::drawFill() {
    switch (settings_.fill) {
        case FillMode::Fill: return true;
        case FillMode::NoFill: return false;
        // Only this mode consumes a random number, so a given seed and order of due loads repeats
        // the same outcomes. A draw of 0.49 fills, 0.5 does not.
        case FillMode::Flaky: return random_.value() < 0.5f;
    }
    return true;
}

// Shared by both ad kinds. A refused request is only logged and raises no event, and it leaves a
// load in progress or a ready ad as it was.
void LocalAdNetwork::requestLoad(Slot& slot, const char* call, int placement) {
    if (initState_ != InitState::Done) {
        log_.write(call, placement, "not initialised");
        return;
    }
    if (slot.state != SlotState::Empty) {
        log_.write(call, placement, slot.state == SlotState::Loading ? "already loading" : "already loaded");
        return;
    }
    AdClockReading now = clock_();
    slot = {SlotState::Loading, placement, now.t, now.frame};
    log_.write(call, placement, "loading");
}

void LocalAdNetwork::loadInterstitial(int placement) { requestLoad(interstitial_, "loadInterstitial", placement); }
void LocalAdNetwork::loadRewardedVideo(int placement) { requestLoad(rewarded_, "loadRewardedVideo", placement); }

bool LocalAdNetwork::isInterstitialAvailable(int placement) {
    // There is one slot per ad kind, not per placement: an ad loaded for placement 3 is also
    // available for placement 7. The argument only goes to the log.
    bool ok = interstitial_.state == SlotState::Ready;
    log_.write("isInterstitialAvailable", placement, ok);
    return ok;
}

bool LocalAdNetwork::isRewardedVideoAvailable(int placement) {
    bool ok = rewarded_.state == SlotState::Ready;
    log_.write("isRewardedVideoAvailable", placement, ok);
    return ok;
}

// --- full-screen ads ------------------------------------------------------------------

void LocalAdNetwork::showInterstitial(int placement) {
    if (interstitial_.state != SlotState::Ready) {
        log_.write("showInterstitial", placement, "not loaded");
        return;
    }
    // Tested before the slot is emptied, so a refused show keeps the loaded ad for a later call.
    if (fullScreen_ != FullScreen::None) {
        log_.write("showInterstitial", placement, "another ad is showing");
        return;
    }
    interstitial_ = {};  // shown ads are used up; the next one needs a new load
    fullScreen_ = FullScreen::Interstitial;
    // The placement passed to the show is the one reported at close, even if the load named
    // another.
    fullScreenPlacement_ = placement;
    shownAt_ = clock_().t;
    log_.write("showInterstitial", placement, "shown");
}

void LocalAdNetwork::showRewardedVideo(int placement) {
    if (rewarded_.state != SlotState::Ready) {
        log_.write("showRewardedVideo", placement, "not loaded");
        return;
    }
    if (fullScreen_ != FullScreen::None) {
        log_.write("showRewardedVideo", placement, "another ad is showing");
        return;
    }
    rewarded_ = {};
    fullScreen_ = FullScreen::Rewarded;
    fullScreenPlacement_ = placement;
    shownAt_ = clock_().t;
    log_.write("showRewardedVideo", placement, "shown");
}

bool LocalAdNetwork::closeButtonVisible() const {
    switch (fullScreen_) {
        case FullScreen::None: return false;
        case FullScreen::Rewarded: return true;
        case FullScreen::Interstitial: return clock_().t >= shownAt_ + settings_.interstitialCloseDelay;
    }
    return false;
}

float LocalAdNetwork::rewardedSecondsLeft() const {
    if (fullScreen_ != FullScreen::Rewarded) return 0;
    // The countdown may run out shortly before poll() closes the ad, hence the clamp at zero. With
    // 15 seconds, shown at t=10, a reading at t=12 gives 13 and one at t=25.1 gives 0.
    return std::max(0.0f, float(shownAt_ + settings_.rewardedSeconds - clock_().t));
}

bool LocalAdNetwork::closeFullScreen() {
    if (fullScreen_ == FullScreen::None) return false;
    if (!closeButtonVisible()) {
        log_.write("close", fullScreenPlacement_, "close button not shown yet");
        return false;
    }
    closeNow(false);
    return true;
}

// Frees the full-screen place and logs why. An interstitial's event is queued for the next poll(),
// a completed video's event is raised by poll() itself, and a video closed early raises none.
void LocalAdNetwork::closeNow(bool completed) {
    int placement = fullScreenPlacement_;
    FullScreen was = fullScreen_;
    fullScreen_ = FullScreen::None;
    fullScreenPlacement_ = 0;
    if (was == FullScreen::Interstitial) {
        log_.write("close", placement, "interstitial closed");
        pendingInterstitialClosed_.push_back(placement);
    } else if (completed) {
        log_.write("close", placement, "rewarded video completed");
    } else {
        log_.write("close", placement, "rewarded video closed early, no reward");
    }
}

// --- the main-loop pump -----------------------------------------------------------------

void LocalAdNetwork::poll() {
    AdClockReading now = clock_();

    if (initState_ == InitState::Pending && now.frame > initRequested_.frame &&
        now.t >= initRequested_.t + settings_.latency) {
        // Set before the event is raised, so a handler can request loads straight away.
        initState_ = InitState::Done;
        log_.write("onInitializationSucceeded", std::nullopt, "event");
        initializationSucceeded.raise();
    }

    // Interstitial closes first: a handler may ask for the next load at once.
    std::vector<int> closed;
    // Handlers run over a private copy: a close queued while they run lands in the emptied member
    // and waits for the next poll, and the loop's vector does not change under it.
    closed.swap(pendingInterstitialClosed_);
    for (int p : closed) {
        log_.write("onInterstitialClosed", p, "event");
        interstitialClosed.raise(p);
    }

    // A load requested by a close handler just above carries the current frame number, so it
    // cannot fall due in this same poll.
    if (due(interstitial_, now)) {
        int p = interstitial_.placement;
        if (drawFill()) {
            interstitial_.state = SlotState::Ready;
            log_.write("onInterstitialLoaded", p, "filled");
        } else {
            // Emptied before the event, so a handler that retries at once is not refused as
            // "already loading".
            interstitial_ = {};
            log_.write("onInterstitialFailedToLoad", p, "no fill");
            interstitialFailedToLoad.raise(p);
        }
    }
    if (due(rewarded_, now)) {
        int p = rewarded_.placement;
        if (drawFill()) {
            rewarded_.state = SlotState::Ready;
            log_.write("onRewardedVideoLoaded", p, "filled");
        } else {
            rewarded_ = {};
            log_.write("onRewardedVideoFailedToLoad", p, "no fill");
        }
    }

    if (fullScreen_ == FullScreen::Rewarded && now.t >= shownAt_ + settings_.rewardedSeconds) {
        int p = fullScreenPlacement_;
        // Closing comes before the event, so a handler finds the full-screen place free and may
        // show another ad.
        closeNow(true);
        log_.write("onRewardedVideoCompleted", p, "event");
        rewardedVideoCompleted.raise(p);
    }
}

// --- banners --------------------------------------------------------------------------

std::shared_ptr<BannerView> LocalAdNetwork::createBanner() {
    auto b = std::make_shared<LocalBanner>(this, nextBannerId_++);
    // The caller holds the only owning pointer; the entry here is removed by the banner's
    // destructor.
    banners_.push_back(b.get());
    log_.write("createBanner", std::nullopt, "banner " + std::to_string(b->id()));
    return b;
}

void LocalAdNetwork::bannerShown(LocalBanner& b, int placement) {
    log_.write("showBanner", placement, "banner " + std::to_string(b.id()));
}

void LocalAdNetwork::bannerHidden(LocalBanner& b) {
    log_.write("hideBanner", b.placement(), "banner " + std::to_string(b.id()));
}

void LocalAdNetwork::bannerGone(LocalBanner& b) {
    std::erase(banners_, &b);
    log_.write("destroyBanner", b.placement(), "banner " + std::to_string(b.id()));
}

std::vector<int> LocalAdNetwork::visibleBannerPlacements() const {
    std::vector<int> out;
    for (LocalBanner* b : banners_)
        if (b->visible()) out.push_back(b->placement());
    return out;
}

// Leaves a full-screen ad alone. Banners stay registered and can be shown again, while the icon
// list is emptied, so its size is read first for the log.
void LocalAdNetwork::hideAllAds() {
    int banners = 0, icons = int(icons_.size());
    for (LocalBanner* b : banners_)
        if (b->visible()) { b->hideByNetwork(); ++banners; }
    for (IconAdView* v : icons_) v->shownByNetwork(false);
    icons_.clear();
    log_.write("hideAllAds", std::nullopt,
               std::to_string(banners) + " banner(s), " + std::to_string(icons) + " icon(s) hidden");
}

// --- icon ads -------------------------------------------------------------------------

void LocalAdNetwork::showIcon(IconAdView& view) {
    // Showing a view twice must not list it twice, or the icon count and visibleIcons() would be
    // wrong.
    if (std::find(icons_.begin(), icons_.end(), &view) == icons_.end()) icons_.push_back(&view);
    view.shownByNetwork(true);
    log_.write("showIcon", std::nullopt, view.iconName());
}

void LocalAdNetwork::hideIcon(IconAdView& view) {
    std::erase(icons_, &view);
    view.shownByNetwork(false);
    log_.write("hideIcon", std::nullopt, view.iconName());
}

// Unlike hideIcon(), drops the pointer without calling the view, which is going away.
void LocalAdNetwork::iconViewGone(IconAdView& view) { std::erase(icons_, &view); }

}  // namespace zn::ads
