#pragma once
// The splash scene's flow. When the scene starts it fades in, shows the loading indicator
// and then the loading caption, and loads the main menu (build index 1) after 2 + 2 s of
// game time whether or not the device is online. The retry control asks for internet
// reachability: offline it shows the no-connection popup; online it takes the connecting
// path instead (fade, the consent dialog, then the menu), so only one path loads the menu.
// The consent dialog stops game time while it waits for an answer, so either path waits
// for the player there.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class splash : public Component {
public:
    Object* fadePanel = nullptr;                // full-screen fade with a UI tween
    Object* Consent = nullptr;                  // the object of the consent dialog (ConsentScript)
    Object* loading = nullptr;                  // loading indicator
    Object* InternetConnectionPopup = nullptr;  // no-connection popup
    Object* bottom = nullptr;                   // the lower band (with the retry control)
    Object* loadingText = nullptr;              // "loading" caption

    static void describe(Type<splash>& t);
    void Start() override;

    void RetryConnection();
    Sequence start();
    Sequence WaitforConnecting();

private:
    SequenceHandle start_{}, connecting_{};
};

}  // namespace zn
