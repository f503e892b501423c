#pragma once
// Paths of the headless scripts and dumps: "Object.Type.field", "Object.position",
// "Object.rect" (a UI element on screen), "prefs.KEY", "time.timeScale", "scene.index",
// "ui.drawOrder" (what the UI draws, bottom first), "toast.text", "clock.now" (the
// calendar clock), "render.ambientLight", "audio.silenced" (the output muted by silent
// mode), "audio.loudest" (the loudest volume a sound plays at now, 0..1), "audio.playingLoops"
// and "audio.soundingLoops" (positional loops playing, and those of them holding a voice). Objects are found by name or "Parent/Child"
// path in the active scene and among kept objects, active or not.
#include <string>

#include "engine/core/Value.h"

namespace zn {

class Object;
class Component;

Object* findScriptObject(const std::string& nameOrPath);
// "Type" alone: the single live component of that type (or the only one, live or not);
// nullptr (with `why`) otherwise.
Component* findSingleComponent(const std::string& type, std::string& why);
// The value at a dump path; null (with `why`) when it does not resolve.
Value resolveDumpPath(const std::string& path, std::string& why);
// Sets "Object.Type.field" (or "Object.active"); false with `why` when it cannot.
bool setPath(const std::string& path, const Value& value, std::string& why);

}  // namespace zn
