#pragma once
// The simple clip player of props, doors, pickups and legacy characters. A clip is a
// transform clip (content/animators/clips/NAME.json) or, on a humanoid rig, one of the
// built-in motions by name ("idle", "cheer", ...).
//
// Scene fields: "clip" (the default clip), "playAutomatically", "wrapMode" (Default
// takes the clip's own), "speed". Operations: "Play" (a clip name, "" for the default),
// "Stop".
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/BoneBinding.h"
#include "engine/anim/TransformClip.h"
#include "engine/core/Component.h"

namespace zn {

struct Motion;

class Animation : public Component {
public:
    static void describe(Type<Animation>& t);

    std::string clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1;

    void OnEnable() override;
    void Update() override;

    // False (logged) when there is no clip of that name.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
    float time() const { return time_; }
    void step(float dt);

private:
    struct Target {
        Transform* transform = nullptr;
        Vec3 basePosition, baseScale;
        Quat baseRotation;
    };
    void sample();
    float clipLength() const;
    WrapMode effectiveWrap() const;
    float sampleTime() const;

    std::string current_;
    std::shared_ptr<const TransformClip> transformClip_;
    const Motion* motion_ = nullptr;
    std::vector<Target> targets_;
    BoneBinding bones_;
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace zn
