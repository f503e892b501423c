#pragma once
// The game's one way to ads: starts the ad network and the analytics SDK, keeps one
// interstitial and one rewarded video loading, shows banners, interstitials and rewarded
// videos at placements, routes a finished rewarded video back to whoever asked for it,
// and shows a toast when no video is ready. One instance, created by the first scene that
// holds it and kept across scene loads; later copies remove themselves.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/AdPlacement.h"
#include "game/services/IRewardedVideoListener.h"

namespace zn {

namespace ads {
class AdNetwork;
class BannerView;
}  // namespace ads

// Shown when a rewarded video is asked for and none is ready (spelled as the players know it).
inline constexpr const char* kNoVideoToast = "No Video is Availble, Please Try Later.";

class AdsManager : public Component {
public:
    // The one facade; null until a scene creates it. Callers test it before every request.
    static AdsManager* Instance;

    std::shared_ptr<ads::BannerView> bannerView;  // the banner currently shown, or null

    static void describe(Type<AdsManager>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitialiseAds();
    void LOAD_INTERSTITIAL(AdPlacement p);  // always loads at Default
    void LOAD_REWARDED();
    void SHOW_INTERTITIAL(AdPlacement placeHolder);
    void SHOW_REWARDED(AdPlacement placeHolder);
    // The caller passes itself; it hears RewardedVideoComplete() if it is a listener.
    void CallRewardedAd(Component* callingScript);
    void internalRewardedComplete(AdPlacement p);
    void SHOW_BANNER(AdPlacement placeHolder);
    void HIDE_BANNER();
    void HIDE_ALL_ADS();
    void CallInterstitialAd(AdPlacement placeHolder) { SHOW_INTERTITIAL(placeHolder); }
    void CallBannerAd(AdPlacement placeHolder) { SHOW_BANNER(placeHolder); }
    void AnalyticsCall();

    // The listener of the current rewarded video, or null. A listener whose component has
    // been destroyed since counts as none.
    static IRewardedVideoListener* RewardedcallbackObj();
    // How many times internalRewardedComplete is subscribed to the network's event.
    size_t rewardedSubscriptions() const;

private:
    // `callerGiven` false leaves the previous listener in place.
    void requestRewarded(bool callerGiven, Component* listenerComponent);
    // The scene binding: the caller object's listener component, if it has one.
    void CallRewardedAdFrom(Object* caller);
    void noEffect() {}
    void noEffectLog(std::string) {}
    ads::AdNetwork* sdk();

    static uint64_t rewardedListenerId_;  // component id of the listener, 0 for none
    ads::AdNetwork* subscribedTo_ = nullptr;
};

}  // namespace zn
