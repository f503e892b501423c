#pragma once
// Something a UI element draws (Image, Text): its colour, whether the UI raycast sees it,
// and how it turns into triangles.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiMesh.h"

namespace zn {

class Graphic : public Component {
public:
    static void describe(Type<Graphic>& t) {
        t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Set by a Button on the same object for its pressed and disabled looks.
    Color tint{1, 1, 1, 1};

    Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    // Appends the element's triangles; `local` is its rectangle around the pivot, mapped
    // to render pixels by `toPixels`; `pixelScale` is render pixels per canvas unit.
    virtual void emit(ui::UiMesh& mesh, const ui::Rect& local, const ui::Affine2& toPixels, float alpha,
                      float pixelScale) = 0;
};

}  // namespace zn
