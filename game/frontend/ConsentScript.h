#pragma once
// The consent dialog: asks once whether the player consents to personalised ads and keeps
// the answer in the store ("showConsent" 1 once answered, "setConsent" the answer). Game
// time stands still while the dialog waits for an answer; Yes, No and Decline ("ask me
// later": the dialog comes back at the next start) let it run again. The privacy-policy
// link counts as an answer but leaves the dialog open.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ConsentScript : public Component {
public:
    // The privacy policy's address; empty takes "links.privacyPolicy" from the settings,
    // where it belongs.
    std::string PrivacyPolicy;
    Object* dialog = nullptr;

    static void describe(Type<ConsentScript>& t);
    void Start() override;
    void OnApplicationQuit() override;

    // The dialog is still to be shown ("showConsent" is 0; a damaged value asks again).
    static bool showConsent();
    // The player consents ("setConsent" non-zero; a damaged value counts as no).
    static bool getuserconsent();

    void ShowConsentDialog();
    void Yes();
    void No();
    void Decline();
    void openPrivacyPolicy();

private:
    void answer(bool consents);
    std::string privacyAddress() const;
};

}  // namespace zn
