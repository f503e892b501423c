#pragma once
// A pressable element: runs "onDown" when pressed, "onUp" when released and "onClick"
// when released over it, while "interactable". Its Image (or Text) on the same object
// shows the state: normal, pressed or disabled tint; with "tintChildren" the graphics of
// the objects under it too (an icon button's icon and label grey out with it).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Pointer.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    static void describe(Type<Button>& t);

    bool interactable = true;
    ActionList onClick, onDown, onUp;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool tintChildren = false;
    // Listeners added by code, called after the scene's onClick actions.
    std::vector<std::function<void()>> clickListeners;

    void addListener(std::function<void()> fn) { clickListeners.push_back(std::move(fn)); }
    bool pressed() const { return pressed_; }
    void setInteractable(bool on) { interactable = on; refreshLook(); }
    // A click as if tapped: runs onClick when interactable (op "Click").
    void Click();

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;

    void OnEnable() override { refreshLook(); }
    void OnDisable() override;
    void LateUpdate() override { refreshLook(); }

    // The tint now on the button's graphic.
    Color currentTint() const;

private:
    void refreshLook();
    bool pressed_ = false;
};

}  // namespace zn
