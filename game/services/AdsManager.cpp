/*
 * Passes ad requests from scenes and scripts on to whatever ads::network() returns at that moment;
 * a run without a network logs a warning and skips the request. Awake settles which copy becomes
 * Instance, and OnEnable and Start check that before they subscribe or initialize. The network's
 * success event sets off the first loads, and its closed and failed events load the next
 * interstitial. A rewarded request stores the asking component's id, subscribes to the completion
 * event and shows the video; the completion then finds the component by that id and calls it.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/PlatformToast.h"
#include "game/services/AnalyticsEvents.h"

namespace zn {

AdsManager* AdsManager::Instance = nullptr;
// An id and not a pointer, because the asking component may be destroyed before its video ends;
// RewardedcallbackObj looks it up again at that point.
uint64_t AdsManager::rewardedListenerId_ = 0;

void AdsManager::describe(Type<AdsManager>& t) {
    // "CallRewardedAd" is bound to CallRewardedAdFrom, which takes an Object and searches it for a
    // listener, while code calls CallRewardedAd with the component itself.
    t.op("InitialiseAds", &AdsManager::InitialiseAds)
        .op("LOAD_INTERSTITIAL", &AdsManager::LOAD_INTERSTITIAL)
        .op("LOAD_REWARDED", &AdsManager::LOAD_REWARDED)
        .op("SHOW_INTERTITIAL", &AdsManager::SHOW_INTERTITIAL)
        .op("SHOW_REWARDED", &AdsManager::SHOW_REWARDED)
        .op("CallRewardedAd", &AdsManager::CallRewardedAdFrom)
        .op("internalRewardedComplete", &AdsManager::internalRewardedComplete)
        .op("SHOW_BANNER", &AdsManager::SHOW_BANNER)
        .op("HIDE_BANNER", &AdsManager::HIDE_BANNER)
        .op("HIDE_ALL_ADS", &AdsManager::HIDE_ALL_ADS)
        .op("CallInterstitialAd", &AdsManager::CallInterstitialAd)
        .op("CallBannerAd", &AdsManager::CallBannerAd)
        .op("AnalyticsCall", &AdsManager::AnalyticsCall)
        // Scenes bind these; they do nothing.
        .op("onRewardedVideoCompleted", &AdsManager::noEffect)
        .op("log", &AdsManager::noEffectLog)
        .op("SetBannerViews", &AdsManager::noEffect);
}
ZN_COMPONENT(AdsManager)

ads::AdNetwork* AdsManager::sdk() {
    // Can be null, so each caller tests the result before using it.
    ads::AdNetwork* n = ads::network();
    if (!n) logWarn("AdsManager: no ad network in this run; ad request skipped");
    return n;
}

// --- start-up ---------------------------------------------------------------------------

void AdsManager::Awake() {
    // A later copy destroys its whole object and leaves Instance alone. Its other callbacks may
    // still run before it is gone, hence the Instance tests in OnEnable and Start.
    if (Instance && Instance != this) {
        destroy(&object());
        return;
    }
    Instance = this;
    scenes().dontDestroyOnLoad(object());
}

void AdsManager::OnEnable() {
    // A copy on its way out must not hook itself to the network.
    if (Instance != this || subscribedTo_) return;
    ads::AdNetwork* n = sdk();
    if (!n) return;
    // Remembered so that a repeated OnEnable does not subscribe twice, and so that OnDisable can
    // tell whether the network is still the same one.
    subscribedTo_ = n;
    n->interstitialFailedToLoad.subscribe(this, "LOAD_INTERSTITIAL", [this](int p) { LOAD_INTERSTITIAL(AdPlacement(p)); });
    n->interstitialClosed.subscribe(this, "LOAD_INTERSTITIAL", [this](int p) { LOAD_INTERSTITIAL(AdPlacement(p)); });
    // Start calls initialize after this subscription is in place, so the success event finds its
    // handler.
    n->initializationSucceeded.subscribe(this, "InitialiseAds", [this] { InitialiseAds(); });
}

void AdsManager::OnDisable() {
    // Handlers must not outlive the component; the network stays.
    if (!subscribedTo_ || ads::network() != subscribedTo_) {
        // The remembered network is no longer the current one, so the pointer is dropped without
        // being dereferenced.
        subscribedTo_ = nullptr;
        return;
    }
    subscribedTo_->interstitialFailedToLoad.unsubscribeAll(this);
    subscribedTo_->interstitialClosed.unsubscribeAll(this);
    subscribedTo_->initializationSucceeded.unsubscribeAll(this);
    // This one is subscribed in requestRewarded, not in OnEnable, so enabling again does not bring
    // it back; the next rewarded request does.
    subscribedTo_->rewardedVideoCompleted.unsubscribeAll(this);
    subscribedTo_ = nullptr;
}

void AdsManager::Start() {
    if (Instance != this) return;
    // The stored consent answer is not passed on: the facade reports consent as granted.
    if (ads::AdNetwork* n = sdk()) n->initialize(true);
    analytics::startSdk();
}

void AdsManager::OnDestroy() {
    // Only the holder clears the pointer; a discarded copy must not take the surviving instance
    // away from its callers.
    if (Instance == this) Instance = nullptr;
}

// --- loading ----------------------------------------------------------------------------

void AdsManager::InitialiseAds() {
    LOAD_INTERSTITIAL(AdPlacement::Default);
    LOAD_REWARDED();
}

void AdsManager::LOAD_INTERSTITIAL(AdPlacement) {
    if (ads::AdNetwork* n = sdk()) n->loadInterstitial(int(AdPlacement::Default));
}

void AdsManager::LOAD_REWARDED() {
    if (ads::AdNetwork* n = sdk()) n->loadRewardedVideo(int(AdPlacement::Default));
}

// --- showing ----------------------------------------------------------------------------

void AdsManager::SHOW_INTERTITIAL(AdPlacement placeHolder) {
    ads::AdNetwork* n = sdk();
    // Nothing is shown or loaded when no interstitial is ready; loading is left to InitialiseAds
    // and the closed and failed events.
    if (n && n->isInterstitialAvailable(int(placeHolder))) n->showInterstitial(int(placeHolder));
}

void AdsManager::SHOW_REWARDED(AdPlacement placeHolder) {
    ads::AdNetwork* n = sdk();
    if (n && n->isRewardedVideoAvailable(int(placeHolder))) n->showRewardedVideo(int(placeHolder));
}

void AdsManager::CallRewardedAd(Component* callingScript) { requestRewarded(callingScript != nullptr, callingScript); }

void AdsManager::CallRewardedAdFrom(Object* caller) {
    if (!caller) {
        requestRewarded(false, nullptr);
        return;
    }
    // The first component that implements the listener interface wins; further listeners on the
    // same object are not told.
    for (auto& c : caller->components())
        if (dynamic_cast<IRewardedVideoListener*>(c.get())) {
            requestRewarded(true, c.get());
            return;
        }
    // Passing true with a null component resets the stored id to 0, so an earlier asker is not
    // called for this video. The null caller above passes false and keeps it.
    requestRewarded(true, nullptr);  // a caller that does not listen
}

void AdsManager::requestRewarded(bool callerGiven, Component* listenerComponent) {
    ads::AdNetwork* n = sdk();
    if (!n) return;
    if (n->isRewardedVideoAvailable(int(AdPlacement::onReward))) {
        if (callerGiven) {
            // Component and IRewardedVideoListener are unrelated types, so only a run-time cast
            // can tell whether this component implements both.
            bool listens = listenerComponent && dynamic_cast<IRewardedVideoListener*>(listenerComponent);
            rewardedListenerId_ = listens ? listenerComponent->id() : 0;
        }
        // Exactly one subscription however many requests came before a completion.
        n->rewardedVideoCompleted.unsubscribe(this, "internalRewardedComplete");
        n->rewardedVideoCompleted.subscribe(this, "internalRewardedComplete",
                                            [this](int p) { internalRewardedComplete(AdPlacement(p)); });
        // Shown only after the id and the subscription are set, so that a completion finds both in
        // place.
        SHOW_REWARDED(AdPlacement::onReward);
    } else {
        // Starts a load so that a later request may succeed; this request is not retried and its
        // caller is not stored.
        LOAD_REWARDED();
        services::showPlatformToast(kNoVideoToast);
    }
}

IRewardedVideoListener* AdsManager::RewardedcallbackObj() {
    if (!rewardedListenerId_) return nullptr;
    return dynamic_cast<IRewardedVideoListener*>(findLiveComponent(rewardedListenerId_));
}

void AdsManager::internalRewardedComplete(AdPlacement) {
    IRewardedVideoListener* listener = RewardedcallbackObj();
    if (!listener) return;
    listener->RewardedVideoComplete();
    // The finished video is used up, so the next one is requested once the listener has been
    // called.
    if (ads::AdNetwork* n = sdk()) n->loadRewardedVideo(int(AdPlacement::Default));
}

size_t AdsManager::rewardedSubscriptions() const {
    ads::AdNetwork* n = ads::network();
    return n ? n->rewardedVideoCompleted.count(this, "internalRewardedComplete") : 0;
}

// --- banners and the rest ---------------------------------------------------------------

void AdsManager::SHOW_BANNER(AdPlacement placeHolder) {
    ads::AdNetwork* n = sdk();
    if (!n) return;
    // The old banner is hidden before its reference is dropped, since another holder of the shared
    // pointer could keep the view alive.
    if (bannerView) {
        bannerView->hide();
        bannerView.reset();
    }
    bannerView = n->createBanner();
    bannerView->show(int(placeHolder));
}

void AdsManager::HIDE_BANNER() {
    // The view is kept after hiding; the next SHOW_BANNER replaces it with a new one.
    if (bannerView) bannerView->hide();
}

void AdsManager::HIDE_ALL_ADS() {
    if (ads::AdNetwork* n = sdk()) n->hideAllAds();
}

void AdsManager::AnalyticsCall() { events::sendEvent(events::TestEvents, events::Test, events::T); }

}  // namespace zn
