/*
 * Start clears the rectangle's offsetMax at once and starts a sequence that clears it again, so
 * whatever changed it in between is overwritten. Both passes look the RectTransform up afresh and
 * do nothing without one.
 */
#include "game/world/setPosition.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace zn {

void setPosition::describe(Type<setPosition>& t) {
    t.op("snapAgain", &setPosition::snapAgain).check("offsetMax", [](const setPosition& s) {
        return s.object().getComponent<RectTransform>() ? "" : "snaps a layout rectangle: its object needs a RectTransform";
    });
}
ZN_COMPONENT(setPosition)

void setPosition::snap() {
    if (auto* r = object().getComponent<RectTransform>()) r->setOffsetMax(Vec2(0, 0));
}

void setPosition::Start() {
    snap();
    startSequence(snapAgain(), "snapAgain");
}

Sequence setPosition::snapAgain() {
    co_await wait(0.25f);
    snap();
}

}  // namespace zn
