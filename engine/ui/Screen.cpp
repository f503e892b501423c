/*
 * Picks the size the UI lays out for: a fixed size with both sides positive wins, then the source
 * function's answer if it passes the same test, then the window's size.
 */
#include "engine/ui/Screen.h"

#include "engine/render/Window.h"

namespace zn::ui {

namespace {
std::function<Vec2()>& source() {
    static std::function<Vec2()> s;
    return s;
}
Vec2 fixedSize{0, 0};
}  // namespace

Vec2 renderSize() {
    if (fixedSize.x > 0 && fixedSize.y > 0) return fixedSize;
    if (source()) {
        Vec2 s = source()();
        if (s.x > 0 && s.y > 0) return s;
    }
    return currentRenderSize();  // the open window's, or the 1444 x 650 default
}

void setRenderSizeSource(std::function<Vec2()> s) { source() = std::move(s); }
void setRenderSize(Vec2 size) { fixedSize = size; }

}  // namespace zn::ui
