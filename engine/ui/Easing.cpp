/*
 * Maps a progress value through the chosen tweeny curve, run from 0 to 1; Linear returns it as it
 * is.
 */
#include "engine/ui/Easing.h"

#include <cstdint>  // before tweeny on g++ 12
#include <tweeny/easing.h>

namespace zn {

float ease(Ease e, float t) {
    using namespace tweeny;
    // Progress that overran holds the end value: 1.2 counts as 1.
    t = clamp01(t);
    switch (e) {
        case Ease::Linear: return t;
        // At t = 0.5 QuadIn gives 0.25 and QuadOut 0.75.
        case Ease::QuadIn: return easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::QuadOut: return easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::QuadInOut: return easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::CubicOut: return easing::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::SineInOut: return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::BackOut: return easing::backOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

}  // namespace zn
