#include "game/frontend/splash.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Reachability.h"
#include "game/level/SceneAccess.h"
#include "game/level/SceneMap.h"

namespace zn {

void splash::describe(Type<splash>& t) {
    t.field("fadePanel", &splash::fadePanel)
        .field("Consent", &splash::Consent)
        .field("loading", &splash::loading)
        .field("InternetConnectionPopup", &splash::InternetConnectionPopup)
        .field("bottom", &splash::bottom)
        .field("loadingText", &splash::loadingText)
        .op("RetryConnection", &splash::RetryConnection)
        .op("start", &splash::start)
        .op("WaitforConnecting", &splash::WaitforConnecting);
}
ZN_COMPONENT(splash)

void splash::Start() { start_ = startSequence(start(), "start"); }

Sequence splash::start() {
    access::toggleTween(fadePanel);
    access::show(loading);
    co_await wait(2);
    access::hide(bottom);
    access::show(loadingText);
    co_await wait(2);
    scenes().loadScene(scenemap::kMainMenu);
}

void splash::RetryConnection() {
    // A second press while connecting must not start a second load.
    if (isSequenceRunning(connecting_)) return;
    if (device::internetReachability() == device::NetworkReachability::NotReachable) {
        logInfo("splash: no internet connection");
        access::show(InternetConnectionPopup);
        return;
    }
    // The connecting path takes over from the automatic one, which would otherwise load
    // the menu in the middle of the fade or the consent question.
    stopSequence(start_);
    connecting_ = startSequence(WaitforConnecting(), "WaitforConnecting");
}

Sequence splash::WaitforConnecting() {
    co_await wait(2);
    access::hide(bottom);
    access::show(loadingText);
    access::toggleTween(fadePanel);
    access::hide(InternetConnectionPopup);
    co_await wait(1);
    access::toggleTween(fadePanel);
    access::show(Consent);
    co_await wait(1.5f);
    scenes().loadScene(scenemap::kMainMenu);
}

}  // namespace zn
