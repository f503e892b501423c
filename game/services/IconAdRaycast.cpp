#include "game/services/IconAdRaycast.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTree.h"

namespace zn {

void IconAdRaycast::describe(Type<IconAdRaycast>& t) {
    t.field("IsShowing", &IconAdRaycast::IsShowing).op("RemoveTarget", &IconAdRaycast::RemoveTarget);
}
ZN_COMPONENT(IconAdRaycast)

void IconAdRaycast::SetTarget(ads::IconAdView* icon, Transform* t) {
    TargetObject = icon;
    TargetPosition = t;
    placeholderId_ = t ? t->object().id() : 0;
    IsShowing = true;
    // One probe loop at a time, however often the icon is enabled.
    stopSequence("CastRay");
    startSequence(CastRay(), "CastRay");
}

void IconAdRaycast::RemoveTarget() { TargetObject = nullptr; }

void IconAdRaycast::step() {
    Object* live = findLiveObject(placeholderId_);
    if (!live || live->destroyed()) {
        // The placeholder is gone: nothing left to probe, and no place to show the icon.
        TargetPosition = nullptr;
        if (IsShowing) TargetObject->Hide();
        IsShowing = false;
        return;
    }
    Object& placeholder = *live;
    // Lay the UI out first: on a canvas the world position of an element is its pivot in
    // render pixels, but only once the layout has placed it (the first probe may come
    // before the first frame's layout).
    ui::uiTree().build();
    m_PointerPosition = Vec2(TargetPosition->position());
    Object* top = uiRaycast(m_PointerPosition);
    bool uncovered = top && top->name == placeholder.name;
    if (uncovered && !IsShowing) {
        TargetObject->Show();
        IsShowing = true;
    } else if (!uncovered && IsShowing) {
        TargetObject->Hide();
        IsShowing = false;
    }
}

Sequence IconAdRaycast::CastRay() {
    while (TargetObject && TargetPosition) {
        step();
        co_await waitRealtime(0.5f);
    }
}

}  // namespace zn
