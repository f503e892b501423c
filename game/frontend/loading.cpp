/*
 * Hides the starting menu behind a black cover and then reveals it, and also runs the loading
 * wheel and the rotating hints. Start picks one of two sequences: st ends on the main panel,
 * directLS on the character panel. Both share the same timing, show the menu object before
 * touching its panels, request the banner, and finish by switching off the cover object itself.
 */
#include "game/frontend/loading.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/frontend/MainMenuController.h"
#include "game/level/SceneAccess.h"
#include "game/level/SceneMap.h"
#include "game/services/AdsManager.h"

namespace zn {

void loading::describe(Type<loading>& t) {
    t.field("Mainmenu", &loading::Mainmenu).required("the menu the cover reveals")
        .field("blackimage", &loading::blackimage)
        .field("fadePanel", &loading::fadePanel)
        .field("bottom", &loading::bottom)
        .op("st", &loading::st)
        .op("directLS", &loading::directLS);
}
ZN_COMPONENT(loading)

void loading::Start() {
    // Normal speed is restored before either sequence begins its waits.
    time().timeScale = 1;
    if (MenuCarried::IsDirectLS) startSequence(directLS(), "directLS");
    else startSequence(st(), "st");
    // First of two toggles of the fade; the chosen sequence makes the second after 1 s, then waits
    // 2 s more before removing the black image.
    access::toggleTween(fadePanel);
}

void loading::switchOffOwnImage() {
    if (auto* img = object().getComponent<UiImage>()) img->setEnabled(false);
}

namespace {
void mainMenuBanner() {
    if (AdsManager::Instance) AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
}
}  // namespace

Sequence loading::st() {
    switchOffOwnImage();
    access::show(blackimage);
    co_await wait(1);
    access::toggleTween(fadePanel);
    co_await wait(2);
    access::hide(blackimage);
    access::show(Mainmenu);
    mainMenuBanner();
    if (MainMenuController* m = MainMenuController::_instance) access::show(m->MMPanel);
    object().SetActive(false);
}

Sequence loading::directLS() {
    switchOffOwnImage();
    access::hide(bottom);
    access::show(blackimage);
    co_await wait(1);
    access::toggleTween(fadePanel);
    co_await wait(2);
    access::hide(blackimage);
    access::show(Mainmenu);
    // Read after Mainmenu is shown, since that object carries the controller. Without a controller
    // the cover still goes away, and only the panel changes are skipped.
    MainMenuController* m = MainMenuController::_instance;
    if (m) {
        access::show(m->spritblack);
        access::hide(m->Scenes_objects);
    }
    MainMenuController::setAmbient(MainMenuController::kSelectionAmbient);
    mainMenuBanner();
    if (m) {
        access::show(m->spritblack);
        access::hide(m->MMPanel);
        access::show(m->CSPanel);
        m->DisplaySelectedCharacter();
    } else {
        logWarn("loading: no main menu to open on the character screen");
    }
    object().SetActive(false);
}

void RotateLoading::describe(Type<RotateLoading>& t) { t.field("speed", &RotateLoading::speed); }
ZN_COMPONENT(RotateLoading)

void RotateLoading::Update() {
    Transform& tr = transform();
    // Multiplying on the right turns about the object's own z axis. The default speed of 300 gives
    // 4 degrees a frame, or 240 degrees a second at 60 frames.
    tr.localRotation = tr.localRotation * glm::angleAxis(glm::radians(speed / 75.0f), Vec3(0, 0, 1));
}

void hintLoading::describe(Type<hintLoading>& t) {
    t.field("hints", &hintLoading::hints)
        .field("hint_text", &hintLoading::hint_text)
        .field("hintsIndex", &hintLoading::hintsIndex)
        .field("isLinear", &hintLoading::isLinear)
        .field("startOnEnable", &hintLoading::startOnEnable)
        .op("ShowHints", &hintLoading::ShowHints);
}
ZN_COMPONENT(hintLoading)

void hintLoading::OnEnable() {
    if (startOnEnable) startSequence(ShowHints(), "ShowHints");
}

Sequence hintLoading::ShowHints() {
    // One sequence that loops: restarting itself by name would stack a new frame per hint.
    for (;;) {
        // The index moves before the wait, so a linear run from 0 with three hints shows hints[1],
        // then hints[2]. The next pass reaches 3, leaves the text as it is and resets to -1, so
        // hints[0] follows 3 s later.
        if (isLinear) ++hintsIndex;
        else hintsIndex = hints.empty() ? 0 : Engine::current().random().range(0, int(hints.size()) - 1);
        // Chosen anew for each hint, so hints keep changing while the game is paused with a time
        // scale of 0.
        if (time().timeScale != 0) co_await wait(3);
        else co_await waitRealtime(3);
        if (hintsIndex >= 0 && hintsIndex < int(hints.size())) access::setText(hint_text, hints[size_t(hintsIndex)]);
        else hintsIndex = -1;
    }
}

}  // namespace zn
