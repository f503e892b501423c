#pragma once
// A coloured rectangle, optionally with a sprite (nine-sliced when the sprite has borders)
// and filled partly: "fillAmount" 0..1 along "fillMethod" (Horizontal, Vertical from
// "fillOrigin" 0 = left/bottom or 1 = right/top; Radial360 clockwise from the top).
// Registered as "Image"; the C++ name keeps clear of the renderer's zn::Image pixel buffer.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace zn {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public Graphic {
public:
    static void describe(Type<UiImage>& t);

    std::string sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;

    void emit(ui::UiMesh& mesh, const ui::Rect& local, const ui::Affine2& toPixels, float alpha,
              float pixelScale) override;

    // Draws a texture into a rectangle (the repaint hook uses it too).
    static void emitTextured(ui::UiMesh& mesh, const ui::Rect& local, const ui::Affine2& toPixels, uint32_t rgba,
                             ui::UiTexture* texture, const ui::Rect& clip);

private:
    ui::UiTexture* texture();
    std::string resolvedName_;
    ui::UiTexture* texture_ = nullptr;
};

}  // namespace zn

ZN_ENUM(zn::FillMethod, "Horizontal", "Vertical", "Radial360")
