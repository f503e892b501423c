#pragma once
// The UI toolkit in one include, for game code:
//   Canvas, RectTransform, UiImage (registered "Image"), Text, Button, UiTween,
//   PositionTween, ScaleTween, RectMask, ScrollRect, Toast / showToast, uiRaycast,
//   and the OnGUI repaint hook (gui::drawTexture, gui::screenSize).
// On-screen touch controls are in engine/ui/OnScreenControls.h.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/PropertyTweens.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiTween.h"
