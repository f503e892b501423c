#pragma once
// Lists of scene objects switched at one moment (transitions, follow-ups): an object with
// a UI tween of its own has the tween toggled; any other is activated or deactivated.
#include <vector>

namespace zn {

class Object;

void switchListed(const std::vector<Object*>& objects, bool on);

}  // namespace zn
