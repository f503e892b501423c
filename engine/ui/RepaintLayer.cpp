#include "engine/ui/RepaintLayer.h"

namespace zn {
ZN_COMPONENT(RepaintLayer)
}  // namespace zn
