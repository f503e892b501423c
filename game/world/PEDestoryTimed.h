#pragma once
// A marker some effect objects carry; it does nothing (their effects end on their own).
#include "engine/core/TypeRegistry.h"

namespace zn {

class PEDestoryTimed : public Component {};

}  // namespace zn
