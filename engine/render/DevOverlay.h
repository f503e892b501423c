#pragma once
// The developer overlay (F1): the scene tree, the fields of the selected object's
// components (editable), the time scale and the frame time, and the required references
// the loaded scene left empty. Dear ImGui over the finished
// frame, at window resolution. Desktop GL only: the packaged ImGui backend has no GL ES
// build, so on GL ES the overlay stays off and says so once.
#include <cstdint>
#include <deque>

namespace zn {

class Window;
class Object;

class DevOverlay {
public:
    explicit DevOverlay(Window& window);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    bool available() const { return ready_; }
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on && ready_; }
    void toggle() { setVisible(!visible_); }

    // Draws into the window's framebuffer; call between the blit and the swap.
    void draw();
    // Vertices ImGui drew in the last shown frame (0 when hidden).
    int lastVertexCount() const { return lastVertices_; }
    Object* selected() const { return selected_; }
    void select(Object* o) { selected_ = o; selectedId_ = o ? uintptr_t(o) : 0; }

private:
    static bool onEvent(const void* sdlEvent, void* self);
    void drawSceneTree();
    void drawInspector();
    void drawTiming();
    void drawMissingReferences();  // what the scene's load warned about (windowed builds)
    bool selectionAlive() const;

    Window& window_;
    bool ready_ = false;
    bool visible_ = false;
    int lastVertices_ = 0;
    Object* selected_ = nullptr;
    uintptr_t selectedId_ = 0;
    std::deque<float> frameTimes_;
};

}  // namespace zn
