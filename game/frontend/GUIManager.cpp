/*
 * Paints up to two named render textures into one screen rectangle on each GUI pass. The rectangle
 * is worked out anew from the screen size every time, so it follows a resize, and the last result
 * is kept in lastRect and lastLayersDrawn.
 */
#include "game/frontend/GUIManager.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Gui.h"

namespace zn {

void GUIManager::describe(Type<GUIManager>& t) {
    t.field("MiniMapTexture", &GUIManager::MiniMapTexture)
        .field("MiniMapMaterial", &GUIManager::MiniMapMaterial)
        .field("rectOffset", &GUIManager::rectOffset)
        .field("offset", &GUIManager::offset)
        .field("MiniMapTexture2", &GUIManager::MiniMapTexture2)
        .field("MiniMapMaterial2", &GUIManager::MiniMapMaterial2);
}
ZN_COMPONENT(GUIManager)

void GUIManager::Awake() {
    offset = 10;
    if (rectOffset.size() != 4) {
        logWarn("GUIManager: rectOffset needs 4 numbers (x, y, width, height), got ", rectOffset.size(),
                "; using the initial rectangle");
        rectOffset = {0.81f, 0.02f, 0.18f, 0.28f};
    }
}

GUIManager::Rect GUIManager::overlayRect(Vec2 screen) const {
    std::vector<float> r = rectOffset.size() == 4 ? rectOffset : std::vector<float>{0.81f, 0.02f, 0.18f, 0.28f};
    // With the initial fractions, a 1000 by 500 screen gives x 810, y 10, width 180 and height
    // 140.
    return {r[0] * screen.x, r[1] * screen.y, r[2] * screen.x, r[3] * screen.y};
}

void GUIManager::OnGUI() {
    lastRect = overlayRect(gui::screenSize());
    lastLayersDrawn = 0;
    // The order matters: the second texture is drawn into the same rectangle and so lies on top. A
    // layer that is unnamed or not found is skipped without affecting the other.
    for (const std::string* name : {&MiniMapTexture, &MiniMapTexture2}) {
        if (name->empty()) continue;
        RenderTexture* tex = RenderTexture::find(*name);
        if (!tex) continue;
        // 0 until a camera has drawn into it (and always in runs without a window).
        if (tex->glTexture() == 0) continue;
        gui::drawTexture({lastRect.x, lastRect.y, lastRect.width, lastRect.height}, tex->glTexture());
        ++lastLayersDrawn;
    }
}

}  // namespace zn
