#pragma once
// Clips for the simple clip player: keyed local position, Euler rotation or scale of the
// object or of a child by path, with events at times in seconds. Read from
// content/animators/clips/NAME.json:
//
//   {"length": 1, "wrapMode": "ClampForever",
//    "curves": [{"path": "Door", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [1, 0, -90, 0]]}],
//    "events": [{"time": 1, "call": "DoorOpened"}]}
//
// "relative": true adds a curve to the pose the object had when the clip started.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class ClipProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct TransformCurve {
    std::string path;  // "" for the object itself
    ClipProperty property = ClipProperty::LocalPosition;
    bool relative = false;
    std::vector<std::pair<float, Vec3>> keys;  // seconds, value; linear between keys
    Vec3 evaluate(float t) const;
};

struct TransformClip {
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformCurve> curves;
    std::vector<AnimEvent> events;  // times in seconds
};

// Throws std::runtime_error naming what is wrong.
TransformClip parseTransformClip(const std::string& jsonText, const std::string& name);
// content/animators/clips/NAME.json, read once; nullptr when there is no such file
// (a broken file is logged).
std::shared_ptr<const TransformClip> loadTransformClip(const std::string& name);

}  // namespace zn

ZN_ENUM(zn::WrapMode, "Default", "Once", "Loop", "PingPong", "ClampForever")
