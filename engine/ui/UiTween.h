#pragma once
// Opens and closes a panel. One Toggle opens a closed panel and closes an open one; a
// toggle during the animation turns it round from where it is. Opening activates the
// object first; closing deactivates it at the end, so a closed panel neither draws nor
// catches presses.
//
// Kinds: Scale (grows from nothing), Fade (opacity of the panel and its children) and
// Slide (comes in from the "slideFrom" side of the screen). "duration" in seconds of game
// time, or of real time with "realtime" (runs on under a pause). "startOpen": a panel
// that is active in the scene is open unless this is false; an inactive one is closed.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Easing.h"

namespace zn {

enum class UiTweenKind { Scale, Fade, Slide };
enum class SlideSide { Bottom, Top, Left, Right };

class UiTween : public Component {
public:
    static void describe(Type<UiTween>& t);

    UiTweenKind kind = UiTweenKind::Scale;
    float duration = 0.5f;
    bool realtime = false;
    bool startOpen = true;
    SlideSide slideFrom = SlideSide::Bottom;
    Ease easing = Ease::QuadOut;

    void Toggle();
    void Open();
    void Close();
    // Where it is heading: true from the moment it is told to open, false once closing
    // starts or when the object was switched off from outside.
    bool isOpen();
    bool isAnimating() const { return initialised_ && progress_ != target_; }
    // 0 closed .. 1 open.
    float progress() const { return progress_; }

    void Awake() override;
    void Update() override;

private:
    void init();
    void apply();
    bool initialised_ = false;
    float progress_ = 1, target_ = 1;
    Vec3 openScale_{1, 1, 1};
    Vec2 openPosition_{0, 0};
    bool haveOpenPose_ = false;
};

}  // namespace zn

ZN_ENUM(zn::UiTweenKind, "Scale", "Fade", "Slide")
ZN_ENUM(zn::SlideSide, "Bottom", "Top", "Left", "Right")
