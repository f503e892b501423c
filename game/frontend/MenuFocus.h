#pragma once
// Keys and a gamepad for the menu: arrows or the d-pad move a focus frame between the
// buttons of the screen or popup on top, Enter / Space / A presses the focused button, and
// Escape / B (the phone's back key) presses that screen's back button.
//
// `layers` lists the screens and popups, lowest first: the last one that is showing is on
// top and takes the keys. `backButtons[i]` is the button the back key presses on layers[i]
// (null: none); `firstFocus[i]` the button a first key focuses there (null: the first
// button of the layer). The frame appears with the first navigation key, so touch players never
// see it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Button;

class MenuFocus : public Component {
public:
    std::vector<Object*> layers;
    std::vector<Object*> backButtons;
    std::vector<Object*> firstFocus;
    Object* highlight = nullptr;  // the focus frame; moved onto the focused button

    static void describe(Type<MenuFocus>& t);
    void Update() override;

    // The button that has the focus, or null.
    Object* focused() const { return focused_; }
    // The layer that takes the keys now, or null.
    Object* topLayer() const;

private:
    std::vector<Button*> buttonsOf(Object* layer) const;
    void moveFocus(Object* layer, float dx, float dy);
    void frame(Object* button);

    Object* focused_ = nullptr;
    Object* framed_ = nullptr;
    bool keysUsed_ = false;
};

// Turns its object about its local y axis, `degreesPerSecond` of game time (a turntable).
class Turntable : public Component {
public:
    float degreesPerSecond = 20;
    static void describe(Type<Turntable>& t);
    void Update() override;
};

}  // namespace zn
