#include "engine/services/HouseAdView.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/LocalAdNetwork.h"

namespace zn::ads {

void HouseAdView::describe(Type<HouseAdView>& t) {
    t.field("showing", &HouseAdView::showing)
        .field("placement", &HouseAdView::placement)
        .field("closeVisible", &HouseAdView::closeVisible)
        .field("secondsLeft", &HouseAdView::secondsLeft)
        .field("bannersVisible", &HouseAdView::bannersVisible)
        .field("iconsVisible", &HouseAdView::iconsVisible)
        .op("Close", &HouseAdView::Close);
}
ZN_COMPONENT(HouseAdView)

namespace {
LocalAdNetwork* localNetwork() {
    return Engine::exists() ? Engine::current().system<LocalAdNetwork>() : nullptr;
}
}  // namespace

HouseAdView* HouseAdView::ensure() {
    if (!Engine::exists()) return nullptr;
    Scene& kept = Engine::current().scenes().persistent();
    if (Object* o = kept.find("HouseAds", true))
        if (auto* v = o->getComponent<HouseAdView>()) return v;
    Object* o = kept.createObject("HouseAds");
    o->layer = 5;  // "UI"
    return o->addComponent<HouseAdView>();
}

void HouseAdView::mirror(const LocalAdNetwork& net) {
    switch (net.fullScreen()) {
        case LocalAdNetwork::FullScreen::None: showing.clear(); break;
        case LocalAdNetwork::FullScreen::Interstitial: showing = "interstitial"; break;
        case LocalAdNetwork::FullScreen::Rewarded: showing = "rewarded"; break;
    }
    placement = net.fullScreenPlacement();
    closeVisible = net.closeButtonVisible();
    secondsLeft = net.rewardedSecondsLeft();
    bannersVisible = int(net.visibleBannerPlacements().size());
    iconsVisible = int(net.visibleIcons().size());
}

void HouseAdView::Update() {
    if (LocalAdNetwork* net = localNetwork()) mirror(*net);
}

void HouseAdView::Close() {
    if (LocalAdNetwork* net = localNetwork()) {
        net->closeFullScreen();
        mirror(*net);
    }
}

}  // namespace zn::ads
