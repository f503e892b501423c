#pragma once
// Sprites by name for Image: a few drawn here ("circle", "ring", "rounded", "arrow") so the
// game needs no image files for its controls, and PNG files from content/sprites/NAME.png.
#include <string>

#include "engine/ui/UiMesh.h"

namespace zn::ui {

// The sprite of that name; "" is plain colour (nullptr). An unknown name logs once and
// draws as plain colour.
UiTexture* sprite(const std::string& name);
// Why the sprite of that name cannot be drawn, naming its file ("" when it can): the scene
// loader fails a file that asks an Image for a missing or broken sprite.
std::string spriteProblem(const std::string& name);
// Wraps a GL texture made elsewhere (a render texture) for drawing; kept per GL name.
UiTexture* externalTexture(unsigned glTexture);

}  // namespace zn::ui
