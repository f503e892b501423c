#pragma once
// The root of a UI tree, drawn over the 3D view. Its rectangle is the render target seen
// at "referenceHeight" lines: at the default 650 one canvas unit is one render pixel.
// Canvases draw in "sortingOrder" (higher on top), then in the order they were enabled.
// The OnGUI repaint hook draws over the game's canvases (or at a RepaintLayer's place
// among them) but under overlay canvases (order kOverlaySortingOrder and up), so a
// full-screen ad covers the game's minimap too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectLayout.h"

namespace zn {

class Canvas : public Component {
public:
    static void describe(Type<Canvas>& t);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int sortingOrder = 0;
    // Canvases at this order and above are overlays: drawn after the repaint hook.
    static constexpr int kOverlaySortingOrder = 30000;
    bool isOverlay() const { return sortingOrder >= kOverlaySortingOrder; }
    float referenceHeight = 650;

    // Render pixels per canvas unit for the current render size.
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 size() const;

    // Enabled canvases, in drawing order (bottom first).
    static std::vector<Canvas*> drawOrder();

private:
    uint64_t enableSerial_ = 0;
};

}  // namespace zn
