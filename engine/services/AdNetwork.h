#pragma once
// The ad-mediation SDK as the game sees it. Placements are plain numbers agreed with the
// mediation side; the game names them. Every call returns at once: loading happens in the
// background and its outcome arrives later through the events, always on the main loop.
#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/services/SdkEvent.h"

namespace zn {

class Transform;

namespace ads {

class IconAdView;

// One banner created by the network; shown at a placement, hidden, replaced.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void show(int placement) = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
};

class AdNetwork : public System {
public:
    virtual void initialize(bool consentGranted) = 0;

    virtual bool isInterstitialAvailable(int placement) = 0;
    virtual void loadInterstitial(int placement) = 0;
    virtual void showInterstitial(int placement) = 0;

    virtual bool isRewardedVideoAvailable(int placement) = 0;
    virtual void loadRewardedVideo(int placement) = 0;
    virtual void showRewardedVideo(int placement) = 0;

    // An interstitial or rewarded video covers the game now (the game's sound holds).
    virtual bool fullScreenShowing() const = 0;

    virtual std::shared_ptr<BannerView> createBanner() = 0;
    // Hides banners and icon ads; a full-screen ad stays until the player closes it.
    virtual void hideAllAds() = 0;

    // Icon-ad views report here when they show or hide their icon.
    virtual void showIcon(IconAdView& view) = 0;
    virtual void hideIcon(IconAdView& view) = 0;
    virtual void iconViewGone(IconAdView& view) = 0;

    // The SDK's four events. The placement is the one the ad was loaded or shown at.
    SdkEvent<int> interstitialFailedToLoad;
    SdkEvent<int> interstitialClosed;
    SdkEvent<int> rewardedVideoCompleted;
    SdkEvent<> initializationSucceeded;
};

// The running engine's ad network; nullptr when the run has none (callers skip the ad).
AdNetwork* network();

}  // namespace ads
}  // namespace zn
