#pragma once
// The exit confirmation: the back key (escape) or the menu's quit button opens the panel
// and asks for an exit interstitial; yes quits, no closes the panel.
#include "engine/core/Component.h"

namespace zn {

template <class T> class Type;

class BackButton : public Component {
public:
    Object* PanelBg = nullptr;  // the exit-confirmation panel
    bool PanelShowed = false;   // the panel is open; the back key is ignored meanwhile

    static void describe(Type<BackButton>& t);

    void Update() override;
    void EscapePressed();
    void Btn_Yes();
    void Btn_No();
    Sequence ExitButtonAd();
    Sequence ClosePanel();

private:
    // The main menu's click sound, when this scene has a main menu.
    void playMenuSound();
};

}  // namespace zn
