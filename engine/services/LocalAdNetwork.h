#pragma once
// The ad network that runs on this machine: house ads instead of a mediation service.
// Loads finish after the configured latency with the configured fill, outcomes are
// delivered by poll() once per frame on the main loop, and every call is written to the
// ad call log. Nothing here blocks, and no call fails in a way the caller must handle.
//
// What the player sees: an interstitial is a full-screen house ad whose close button
// appears after a short delay; a rewarded video is a full-screen countdown that can be
// closed early (then no reward); a banner is a strip placed where it covers none of the game's controls; an icon ad is a
// small tile. HouseAdView draws them from the state read here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/services/AdCallLog.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdSettings.h"

namespace zn::ads {

class LocalBanner;

class LocalAdNetwork : public AdNetwork {
public:
    struct Options {
        AdSettings settings;
        std::string logPath;  // ads.jsonl; empty for none
        uint64_t seed = 1;    // draws of the flaky fill
        AdClock clock;        // empty: the running engine's clock
    };
    explicit LocalAdNetwork(Options options);
    ~LocalAdNetwork() override;

    const char* systemName() const override { return "Ads"; }
    void afterUpdate(float) override { poll(); }

    // --- the SDK ---
    void initialize(bool consentGranted) override;
    bool isInterstitialAvailable(int placement) override;
    void loadInterstitial(int placement) override;
    void showInterstitial(int placement) override;
    bool isRewardedVideoAvailable(int placement) override;
    void loadRewardedVideo(int placement) override;
    void showRewardedVideo(int placement) override;
    std::shared_ptr<BannerView> createBanner() override;
    void hideAllAds() override;
    void showIcon(IconAdView& view) override;
    void hideIcon(IconAdView& view) override;
    void iconViewGone(IconAdView& view) override;

    // Delivers what is due: the end of initialisation, load outcomes, the end of a
    // rewarded countdown, closes. Outcomes of requests made this frame wait for the next.
    void poll();

    void setFillMode(FillMode mode);
    const AdSettings& settings() const { return settings_; }
    const AdCallLog& callLog() const { return log_; }

    // --- what the player sees (the view layer and tests read these) ---
    enum class FullScreen { None, Interstitial, Rewarded };
    FullScreen fullScreen() const { return fullScreen_; }
    bool fullScreenShowing() const override { return fullScreen_ != FullScreen::None; }
    int fullScreenPlacement() const { return fullScreenPlacement_; }
    // The interstitial's close button shows after the delay; a rewarded video can always be closed.
    bool closeButtonVisible() const;
    float rewardedSecondsLeft() const;
    // The player's close button. False when nothing is shown or the button is not there yet.
    bool closeFullScreen();

    bool initialized() const { return initState_ == InitState::Done; }
    std::optional<bool> consentGiven() const { return consent_; }
    int bannerViewCount() const { return int(banners_.size()); }
    std::vector<int> visibleBannerPlacements() const;
    std::vector<IconAdView*> visibleIcons() const { return icons_; }

private:
    friend class LocalBanner;
    enum class InitState { None, Pending, Done };
    enum class SlotState { Empty, Loading, Ready };
    struct Slot {
        SlotState state = SlotState::Empty;
        int placement = 0;
        double requestedAt = 0;
        uint64_t requestFrame = 0;
    };
    bool due(const Slot& s, const AdClockReading& now) const;
    bool drawFill();
    void requestLoad(Slot& slot, const char* call, int placement);
    void bannerShown(LocalBanner& b, int placement);
    void bannerHidden(LocalBanner& b);
    void bannerGone(LocalBanner& b);
    void closeNow(bool completed);

    AdSettings settings_;
    AdClock clock_;
    AdCallLog log_;
    Random random_;

    InitState initState_ = InitState::None;
    std::optional<bool> consent_;
    AdClockReading initRequested_;
    Slot interstitial_, rewarded_;

    FullScreen fullScreen_ = FullScreen::None;
    int fullScreenPlacement_ = 0;
    double shownAt_ = 0;
    std::vector<int> pendingInterstitialClosed_;  // raised at the next poll

    std::vector<LocalBanner*> banners_;
    int nextBannerId_ = 1;
    std::vector<IconAdView*> icons_;
};

}  // namespace zn::ads
