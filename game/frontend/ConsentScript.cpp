/*
 * Decides at scene start whether the question is visible, freezes game time only while it is, and
 * turns the button operations into stored flags. Yes and No both end in answer(), which writes the
 * two consent keys; Decline takes its own path so that the question stays open. Start and
 * OnApplicationQuit share a stored one-shot flag that makes Start leave the dialog's visibility
 * alone once.
 */
#include "game/frontend/ConsentScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Settings.h"
#include "engine/services/Device.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"

namespace zn {

void ConsentScript::describe(Type<ConsentScript>& t) {
    t.field("PrivacyPolicy", &ConsentScript::PrivacyPolicy)
        .field("dialog", &ConsentScript::dialog)
        .required("the question it asks; without it nothing can be answered")
        .op("ShowConsentDialog", &ConsentScript::ShowConsentDialog)
        .op("Yes", &ConsentScript::Yes)
        .op("No", &ConsentScript::No)
        .op("Decline", &ConsentScript::Decline)
        .op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy);
}
ZN_COMPONENT(ConsentScript)

bool ConsentScript::showConsent() { return keys::readChecked(keys::showConsent) == 0; }
bool ConsentScript::getuserconsent() { return keys::readChecked(keys::setConsent) != 0; }

void ConsentScript::Start() {
    const bool unanswered = showConsent();
    if (keys::read(keys::Coming_From_OtherScene) == 0) {
        access::setActive(dialog, unanswered);
    } else {
        keys::write(keys::Coming_From_OtherScene, 0);  // the dialog stays as the scene has it
    }
    // Time stands still only while the question is on screen: a hidden dialog must not
    // leave the game frozen with nothing to answer.
    const bool asking = unanswered && dialog && dialog->activeInHierarchy();
    // Written in both cases, so a scale left over from before is replaced too.
    time().timeScale = asking ? 0.0f : 1.0f;
}

void ConsentScript::OnApplicationQuit() {
    // The flag lives in the store and would outlast the run; clearing it here lets the next launch
    // decide the dialog's visibility from showConsent again.
    if (keys::read(keys::Coming_From_OtherScene) == 1) keys::write(keys::Coming_From_OtherScene, 0);
}

void ConsentScript::ShowConsentDialog() { access::setActive(dialog, true); }

void ConsentScript::answer(bool consents) {
    access::setActive(dialog, false);
    time().timeScale = 1;
    keys::write(keys::showConsent, 1);
    keys::write(keys::setConsent, consents ? 1 : 0);
    logInfo("consent: ", consents ? "yes" : "no");
}

void ConsentScript::Yes() { answer(true); }
void ConsentScript::No() { answer(false); }

// Unlike answer(), this leaves showConsent unwritten, because that key is what showConsent() tests
// at the next Start.
void ConsentScript::Decline() {
    access::setActive(dialog, false);
    time().timeScale = 1;
    keys::write(keys::setConsent, 0);
    logInfo("consent: asked again at the next start");
}

void ConsentScript::openPrivacyPolicy() {
    keys::write(keys::showConsent, 1);
    device::openUrl(privacyAddress());
}

std::string ConsentScript::privacyAddress() const {
    return PrivacyPolicy.empty() ? settingText("links.privacyPolicy", "") : PrivacyPolicy;
}

}  // namespace zn
