#pragma once
// The cover over the main menu while it starts: a black screen with the loading art, then
// the menu on the main screen (`st`) or straight on the character screen (`directLS`,
// when MenuCarried::IsDirectLS is set). Both reveal the menu 3 s after the scene starts.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class loading : public Component {
public:
    Object* Mainmenu = nullptr;  // the object that carries MainMenuController
    Object* blackimage = nullptr;
    Object* fadePanel = nullptr;
    Object* bottom = nullptr;

    static void describe(Type<loading>& t);
    void Start() override;
    Sequence st();
    Sequence directLS();

private:
    void switchOffOwnImage();
};

// Spins its object about its local z axis by speed / 75 degrees every frame (the loading
// wheel), so the spin follows the frame rate.
class RotateLoading : public Component {
public:
    float speed = 300;
    static void describe(Type<RotateLoading>& t);
    void Update() override;
};

// Rotating hints on a loading screen: every 3 s the next hint (or a random one) goes into
// `hint_text`. ShowHints runs only when started by name, or on enable with `startOnEnable`.
class hintLoading : public Component {
public:
    std::vector<std::string> hints;
    Object* hint_text = nullptr;
    int hintsIndex = 0;
    bool isLinear = false;
    bool startOnEnable = false;

    static void describe(Type<hintLoading>& t);
    void OnEnable() override;
    Sequence ShowHints();
};

}  // namespace zn
