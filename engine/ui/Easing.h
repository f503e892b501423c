#pragma once
// Easing curves for the UI and property tweens (tweeny's formulas), by name in scenes.
#include "engine/core/TypeRegistry.h"

namespace zn {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicOut, SineInOut, BackOut };

// Maps progress 0..1 to eased progress (BackOut overshoots 1 a little before settling).
float ease(Ease e, float t);

}  // namespace zn

ZN_ENUM(zn::Ease, "Linear", "QuadIn", "QuadOut", "QuadInOut", "CubicOut", "SineInOut", "BackOut")
