#include "engine/ui/FillTrail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace zn {

void FillTrail::describe(Type<FillTrail>& t) {
    t.field("source", &FillTrail::source)
        .required("the fill the trail follows")
        .field("hold", &FillTrail::hold)
        .field("speed", &FillTrail::speed);
}
ZN_COMPONENT(FillTrail)

namespace {
UiImage* imageOf(Object* o) { return o && !o->destroyed() ? o->getComponent<UiImage>() : nullptr; }
float fillOf(const UiImage& i) { return std::isfinite(i.fillAmount) ? std::clamp(i.fillAmount, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void FillTrail::OnEnable() {
    // A bar shown again starts level with its fill, not with an old loss.
    UiImage* mine = object().getComponent<UiImage>();
    if (UiImage* src = imageOf(source); src && mine) mine->fillAmount = lastSource_ = fillOf(*src);
    held_ = 0;
}

void FillTrail::Update() {
    UiImage* mine = object().getComponent<UiImage>();
    UiImage* src = imageOf(source);
    if (!mine || !src) return;
    const float target = fillOf(*src);
    const float now = fillOf(*mine);
    const bool newLoss = target < lastSource_;
    lastSource_ = target;
    if (target >= now) {
        mine->fillAmount = target;
        held_ = 0;
        return;
    }
    // Each new loss holds the trail again, so a run of hits reads as one.
    held_ = newLoss ? 0 : held_ + time().deltaTime;
    if (held_ < hold) return;
    const float step = (std::isfinite(speed) && speed > 0 ? speed : 1.0f) * time().deltaTime;
    mine->fillAmount = std::max(target, now - step);
}

}  // namespace zn
