#pragma once
// Draws the minimap's render textures as an overlay in the top-right area of the screen,
// the second layer over the first, on every UI repaint.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GUIManager : public Component {
public:
    std::string MiniMapTexture;   // render texture name, first layer
    std::string MiniMapMaterial;  // how the first layer is drawn (plain when "")
    // Overlay rectangle as fractions of the screen: x, y (from the top left), width, height.
    std::vector<float> rectOffset{0.81f, 0.02f, 0.18f, 0.28f};
    float offset = 0;  // set to 10 when created; not used for drawing
    std::string MiniMapTexture2;
    std::string MiniMapMaterial2;

    static void describe(Type<GUIManager>& t);
    void Awake() override;
    void OnGUI() override;

    struct Rect {
        float x, y, width, height;  // screen pixels, origin top left
    };
    // The overlay for a screen size; a rectOffset that is not 4 numbers uses the initial one.
    Rect overlayRect(Vec2 screen) const;
    // What the last repaint drew: the rectangle and how many layers had a texture.
    Rect lastRect{0, 0, 0, 0};
    int lastLayersDrawn = 0;
};

}  // namespace zn
