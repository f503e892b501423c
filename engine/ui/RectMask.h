#pragma once
// Clips what the element's children draw, and where they can be pressed, to the
// element's rectangle (its bounds on screen when turned).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class RectMask : public Component {};

}  // namespace zn
