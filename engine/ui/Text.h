#pragma once
// A text label: DejaVu Sans (or Bold) at "fontSize" canvas units, wrapped inside the
// element's rectangle and placed by "alignment" (UpperLeft ... LowerRight).
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace zn {

class Text : public Graphic {
public:
    static void describe(Type<Text>& t);

    std::string text;
    int fontSize = 14;
    ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1;

    void emit(ui::UiMesh& mesh, const ui::Rect& local, const ui::Affine2& toPixels, float alpha,
              float pixelScale) override;

    // The laid-out text for this rectangle (what emit draws); cached until something changes.
    const ui::TextLayout& layoutFor(const ui::Rect& local, float pixelScale);

private:
    ui::TextLayout layout_;
    std::string cachedText_;
    ui::TextStyle cachedStyle_;
    ui::Rect cachedBox_;
    bool cached_ = false;
};

}  // namespace zn

ZN_ENUM_VALUES(zn::ui::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
               {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8},
               {"Left", 3}, {"Center", 4}, {"Right", 5})
