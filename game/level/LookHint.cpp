/*
 * Hides its object at the first non-zero reading on a listed axis, or once the summed frame times
 * reach the limit, whichever comes first.
 */
#include "game/level/LookHint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace zn {

void LookHint::describe(Type<LookHint>& t) { t.field("seconds", &LookHint::seconds).field("axes", &LookHint::axes); }
ZN_COMPONENT(LookHint)

void LookHint::Update() {
    shownFor_ += time().deltaTime;
    bool looked = false;
    for (const std::string& a : axes) looked = looked || std::fabs(input().getAxis(a)) > 0;
    if (looked || shownFor_ >= seconds) object().SetActive(false);
}

}  // namespace zn
