#pragma once
// The size the UI lays out for: the render target (650 lines, width from the window's
// aspect). Without a window (headless runs, tests) it is 1444 x 650 unless set here.
#include <functional>

#include "engine/core/Math.h"

namespace zn::ui {

Vec2 renderSize();
// Another source of the size (a target other than the window); an empty function
// returns to the window's size.
void setRenderSizeSource(std::function<Vec2()> source);
// A fixed size, for headless runs that model another screen; {0, 0} clears it.
void setRenderSize(Vec2 size);

}  // namespace zn::ui
