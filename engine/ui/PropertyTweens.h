#pragma once
// Tweens of one transform property between "from" and "to" while enabled: PositionTween
// (local position, or world position with "worldSpace") and ScaleTween (local scale).
// "style": Once (stops at "to" and disables itself), Loop (jumps back to "from"),
// PingPong (there and back). "duration" seconds of game time, or real time with
// "realtime". Restart() goes back to "from"; enabling plays on from where it stopped.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Easing.h"

namespace zn {

enum class TweenStyle { Once, Loop, PingPong };

class PropertyTween : public Component {
public:
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    float duration = 1;
    TweenStyle style = TweenStyle::Once;
    bool realtime = false;
    Ease easing = Ease::Linear;

    static void describe(Type<PropertyTween>& t) {
        t.field("from", &PropertyTween::from)
            .field("to", &PropertyTween::to)
            .field("duration", &PropertyTween::duration)
            .field("style", &PropertyTween::style)
            .field("realtime", &PropertyTween::realtime)
            .field("easing", &PropertyTween::easing)
            .op("Restart", &PropertyTween::Restart);
    }

    // Back to the beginning, showing "from" at once; plays when enabled.
    void Restart();
    // Time into the tween in seconds (ping-pong counts both ways).
    float elapsed() const { return elapsed_; }
    // The eased position between from (0) and to (1) now.
    float factor() const;
    void Update() override;

protected:
    virtual void applyValue(const Vec3& v) = 0;
    void applyNow() { applyValue(glm::mix(from, to, factor())); }

private:
    float elapsed_ = 0;
};

class PositionTween : public PropertyTween {
public:
    static void describe(Type<PositionTween>& t) {
        t.inherit<PropertyTween>().field("worldSpace", &PositionTween::worldSpace);
    }
    bool worldSpace = false;

protected:
    void applyValue(const Vec3& v) override;
};

class ScaleTween : public PropertyTween {
public:
    static void describe(Type<ScaleTween>& t) { t.inherit<PropertyTween>(); }

protected:
    void applyValue(const Vec3& v) override;
};

}  // namespace zn

ZN_ENUM(zn::TweenStyle, "Once", "Loop", "PingPong")
