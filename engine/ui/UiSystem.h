#pragma once
// The UI in the frame: sends pointer presses to the element under them, lays the canvases
// out, and after the 3D view draws the game's canvases, the OnGUI repaint, the overlay
// canvases (ads) and the toast, in that order (a RepaintLayer in a canvas moves the
// repaint down to its place). With
// no GL context (headless) it does everything but the drawing.
//
// Pointer rules: a press goes to the topmost raycast-target element, or to the nearest
// parent of it that handles pointers (a Button under its label); that handler then gets
// the drags and the release of that finger, and a click when the finger is lifted over it.
#include <functional>
#include <map>

#include "engine/core/System.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"

namespace zn {

class PointerHandler;
class Object;

class UiSystem : public System {
public:
    const char* systemName() const override { return "UI"; }
    void beginFrame() override;
    // Lays out, draws (with GL) and runs OnGUI; headless runs call it too, so rectangles,
    // raycasts and the repaint hook behave the same there.
    void render() override;

    // Lays out and builds this frame's triangles (canvases, repaint hook, toast) without
    // drawing them; render() calls it and then draws. `detail` above 1 picks sharper
    // glyphs for a frame drawn larger than the render size (super-size screenshots).
    void buildFrame(float detail = 1);
    const ui::UiMesh& mesh() const { return mesh_; }
    // Asked each frame whether the view under the UI is drawn; a frame that is not drawn
    // gets no UI either (it is still laid out). Unset: drawn wherever there is GL.
    void setDrawWhen(std::function<bool()> drawn) { drawWhen_ = std::move(drawn); }
    int lastDrawCalls() const { return renderer_.lastDrawCalls(); }

    // Whether a finger (0: the mouse) is pressing a UI element now: game code ignores
    // such presses for aiming and firing.
    bool fingerOnUi(int finger) const { return pressed_.count(finger) > 0; }

    // The handler that would receive a press on this object.
    static PointerHandler* handlerFor(Object* hit);

private:
    // Runs OnGUI and adds what it drew.
    static void emitGui(ui::UiMesh& mesh);
    std::map<int, uint64_t> pressed_;  // finger -> component id of the pressed handler
    std::function<bool()> drawWhen_;
    ui::UiMesh mesh_;
    ui::UiRenderer renderer_;
};

}  // namespace zn
