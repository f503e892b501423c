#include "engine/ui/RectMask.h"

namespace zn {
ZN_COMPONENT(RectMask)
}  // namespace zn
