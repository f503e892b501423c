/*
 * Picks an icon by scanning the objects in order and copying the sprite at the same index, so the
 * two lists must run in parallel. The check registered in describe reports lists of unequal length
 * first, then the first sprite name with a problem.
 */
#include "game/level/ShownIcon.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"

namespace zn {

void ShownIcon::describe(Type<ShownIcon>& t) {
    t.field("icon", &ShownIcon::icon)
        .required("the image that wears the icon")
        .field("objects", &ShownIcon::objects)
        .required("the things whose showing picks the icon")
        .field("sprites", &ShownIcon::sprites)
        .check("sprites", [](const ShownIcon& s) -> std::string {
            if (s.sprites.size() != s.objects.size()) return "needs one sprite per object";
            for (const std::string& name : s.sprites)
                if (std::string why = ui::spriteProblem(name); !why.empty()) return why;
            return "";
        });
}
ZN_COMPONENT(ShownIcon)

void ShownIcon::follow() {
    UiImage* image = icon && !icon->destroyed() ? icon->getComponent<UiImage>() : nullptr;
    if (!image) return;
    // The earliest entry wins: with objects 1 and 2 both active, sprites[1] is used. The loop
    // stops at the shorter list.
    for (size_t i = 0; i < objects.size() && i < sprites.size(); ++i)
        if (objects[i] && !objects[i]->destroyed() && objects[i]->activeSelf()) {
            image->sprite = sprites[i];
            return;
        }
}

}  // namespace zn
