#include "game/world/PEDestoryTimed.h"

namespace zn {
ZN_COMPONENT(PEDestoryTimed)
}  // namespace zn
