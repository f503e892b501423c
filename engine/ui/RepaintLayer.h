#pragma once
// Where the OnGUI repaint hook draws among the game's canvases. Without one the hook
// draws over all of them (under the overlay canvases of ads). A RepaintLayer object in a
// canvas puts the hook's drawing at its place: elements listed before it in the tree are
// under the hook's drawing, elements after it (panels, covers, fades) over it. The level
// HUD puts one after its in-game controls, so its panels and covers hide the minimap.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class RepaintLayer : public Component {};

}  // namespace zn
