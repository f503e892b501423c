#pragma once
// The per-frame repaint hook: components draw from OnGUI, over the game's canvases and
// under overlay canvases (Canvas::kOverlaySortingOrder and up: full-screen ads), in screen
// pixels of the render target with the origin at the top left and y down (the usual
// immediate-mode GUI convention, so a rectangle given as fractions of the screen size
// lands where its author expects).
#include <vector>

#include "engine/core/Math.h"

namespace zn::gui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Draws a GL texture (a render texture's glTexture()) stretched over the rectangle.
void drawTexture(const Rect& screenRect, unsigned glTexture);
// The render target size in pixels (what screen width and height mean to OnGUI).
Vec2 screenSize();

// What was drawn through the hook in the current repaint (tests and tools).
struct DrawnTexture {
    Rect rect;
    unsigned glTexture = 0;
};
const std::vector<DrawnTexture>& drawnThisFrame();

}  // namespace zn::gui
