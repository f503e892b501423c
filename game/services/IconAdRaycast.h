#pragma once
// Hides the ad network's icon ad while other UI covers its placeholder: every half second
// of real time it probes the UI at the placeholder's position and shows the icon only when
// the placeholder itself is the topmost element there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/services/IconAdView.h"

namespace zn {

template <class T> class Type;

class IconAdRaycast : public Component, public ads::IconAdWatcher {
public:
    ads::IconAdView* TargetObject = nullptr;  // the icon-ad view being watched, or null
    Transform* TargetPosition = nullptr;      // the transform of the icon's placeholder
    bool IsShowing = false;                   // whether the icon is shown now
    Vec2 m_PointerPosition{0, 0};             // the last probe, render pixels

    static void describe(Type<IconAdRaycast>& t);

    void SetTarget(ads::IconAdView* icon, Transform* t) override;
    void RemoveTarget() override;
    Sequence CastRay();

private:
    // The placeholder's object, looked up live at each probe: it may be destroyed while watched.
    uint64_t placeholderId_ = 0;
    // One probe: shows or hides the icon as the placeholder is uncovered or covered.
    void step();
};

}  // namespace zn
