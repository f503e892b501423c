#include "game/services/BackButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/services/Device.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace zn {

void BackButton::describe(Type<BackButton>& t) {
    t.field("PanelBg", &BackButton::PanelBg)
        .field("PanelShowed", &BackButton::PanelShowed)
        .op("EscapePressed", &BackButton::EscapePressed)
        .op("Btn_Yes", &BackButton::Btn_Yes)
        .op("Btn_No", &BackButton::Btn_No)
        .op("ExitButtonAd", &BackButton::ExitButtonAd)
        .op("ClosePanel", &BackButton::ClosePanel);
}
ZN_COMPONENT(BackButton)

void BackButton::Update() {
    if (!PanelShowed && input().getKeyDown("Escape")) EscapePressed();
}

void BackButton::EscapePressed() {
    PanelShowed = true;
    time().timeScale = 1;
    if (PanelBg) PanelBg->SetActive(true);
    startSequence(ExitButtonAd(), "ExitButtonAd");
    events::sendEvent(events::MainMenuEvents, events::ButtonClick, events::Quit);
}

Sequence BackButton::ExitButtonAd() {
    // A zero-length game-time delay: the request goes out on the next frame. A sequence
    // started during Update can be resumed by the same frame's sequence pass, so wait for
    // the frame number to move on.
    const uint64_t openedOn = time().frameCount;
    while (time().frameCount == openedOn) co_await nextFrame();
    logInfo("Exit Ads");
    if (AdsManager::Instance) AdsManager::Instance->CallInterstitialAd(AdPlacement::AppExit);
}

void BackButton::playMenuSound() {
    Scene* s = scene();
    if (!s) return;
    for (auto& o : s->objects()) {
        if (o->destroyed() || !o->getComponent("MainMenuController")) continue;
        if (Component* audio = o->getComponent("AudioSource")) audio->call("Play");
        return;
    }
}

void BackButton::Btn_Yes() {
    playMenuSound();
    // The store commits every write as it happens; only the log needs flushing.
    logInfo("BackButton: quit confirmed");
    logging::flush();
    device::quit("quit from the exit confirmation");
}

void BackButton::Btn_No() {
    playMenuSound();
    startSequence(ClosePanel(), "ClosePanel");
}

Sequence BackButton::ClosePanel() {
    PanelShowed = false;
    if (PanelBg) PanelBg->SetActive(false);
    co_await waitRealtime(1.0f);
    time().timeScale = 1;
}

}  // namespace zn
