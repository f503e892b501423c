/*
 * Plays one clip at a time on an object, either curves that move transforms or a built-in motion
 * that poses bones. Play resolves the name, binds what the clip will move and shows its first
 * pose; after that Update feeds scaled time to step. The clock time_ only grows while playing, and
 * sampleTime folds it into the clip according to the wrap mode. Each step poses first and sends
 * events afterwards, so receivers see the object as it stands at the new time.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/MotionLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace zn {

void Animation::describe(Type<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode)
        .field("speed", &Animation::speed)
        .op("Play", &Animation::Play)
        .op("Stop", &Animation::Stop);
}
ZN_COMPONENT(Animation)

void Animation::OnEnable() {
    // An animation still running when the component is enabled again carries on from where it was;
    // one that ended or was stopped starts over.
    if (playAutomatically && !clip.empty() && !playing_) Play(clip);
}

// With no clip bound the length is 1, which keeps the divisions by it defined.
float Animation::clipLength() const {
    if (transformClip_) return transformClip_->length;
    return motion_ ? motion_->length : 1.0f;
}

// The component's own setting wins, then the clip's; a motion knows only looping or playing once.
WrapMode Animation::effectiveWrap() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (transformClip_) return transformClip_->wrapMode;
    return motion_ && motion_->loop ? WrapMode::Loop : WrapMode::Once;
}

bool Animation::Play(const std::string& requested) {
    const std::string name = requested.empty() ? clip : requested;
    auto tc = name.empty() ? nullptr : loadTransformClip(name);
    // Motions are searched only when no transform clip has the name, so a transform clip hides a
    // motion of the same name.
    const Motion* m = tc || name.empty() ? nullptr : findMotion(name);
    if (!tc && !m) {
        logWarn("Animation on ", object().name, ": no clip named \"", name, "\"");
        // Returning before any member is touched lets the clip that was playing go on undisturbed.
        return false;
    }
    current_ = name;
    transformClip_ = tc;
    motion_ = m;
    targets_.clear();
    if (tc) {
        for (const TransformCurve& c : tc->curves) {
            Target t;
            t.transform = c.path.empty() ? &transform() : transform().find(c.path);
            if (!t.transform) logWarn("Animation on ", object().name, ": clip ", name, " has no child \"", c.path, "\"");
            else {
                // Relative curves are offsets from the pose found at the moment of Play.
                t.basePosition = t.transform->localPosition;
                t.baseRotation = t.transform->localRotation;
                t.baseScale = t.transform->localScale;
            }
            // Pushed even when the child is missing, because sample pairs targets_[i] with
            // curves[i] by index.
            targets_.push_back(t);
        }
    } else {
        bones_.bind(transform());
    }
    time_ = 0;
    playing_ = true;
    sample();
    return true;
}

void Animation::Stop() {
    // The pose stays as it was last sampled; nothing is put back.
    playing_ = false;
    time_ = 0;
}

float Animation::sampleTime() const {
    const float len = clipLength();
    switch (effectiveWrap()) {
        case WrapMode::Loop: return std::fmod(time_, len);
        // Runs forward for one length and back for the next: with a length of 2, time 3 gives 4 -
        // 3 = 1 and time 5 gives 1 again, now going forward.
        case WrapMode::PingPong: {
            float p = std::fmod(time_, 2 * len);
            return p <= len ? p : 2 * len - p;
        }
        default: return std::min(time_, len);
    }
}

void Animation::sample() {
    const float t = sampleTime();
    if (transformClip_) {
        for (size_t i = 0; i < targets_.size(); ++i) {
            const Target& tg = targets_[i];
            if (!tg.transform) continue;
            const TransformCurve& c = transformClip_->curves[i];
            Vec3 v = c.evaluate(t);
            switch (c.property) {
                case ClipProperty::LocalPosition:
                    tg.transform->localPosition = c.relative ? tg.basePosition + v : v;
                    break;
                case ClipProperty::LocalEulerAngles:
                    tg.transform->localRotation = c.relative ? tg.baseRotation * eulerDegrees(v) : eulerDegrees(v);
                    break;
                case ClipProperty::LocalScale:
                    // Relative scale multiplies, so a curve value of 1 leaves the base scale
                    // alone.
                    tg.transform->localScale = c.relative ? tg.baseScale * v : v;
                    break;
            }
        }
    } else if (motion_) {
        Pose p;
        // sampleMotion is given a fraction of the motion, not seconds.
        sampleMotion(*motion_, t / motion_->length, p);
        bones_.apply(p);
    }
}

void Animation::Update() { step(zn::time().deltaTime * speed); }

void Animation::step(float dt) {
    if (!playing_) return;
    const float prev = time_;
    // A negative speed holds the clip still instead of running it backwards.
    time_ += std::max(0.0f, dt);
    const float len = clipLength();
    const WrapMode wrap = effectiveWrap();
    const bool repeats = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    sample();
    // Events by clip time; repeating clips pass each event once per cycle.
    std::vector<const AnimEvent*> due;
    if (transformClip_)
        for (const AnimEvent& e : transformClip_->events) {
            if (!repeats) {
                // The span excludes its start and includes its end, so an event that falls on the
                // border of two steps is sent once.
                if (prev < e.time && e.time <= time_) due.push_back(&e);
                continue;
            }
            // k counts cycles, starting near the first that can matter. With length 2, an event at
            // 0.5 and a step from 1.9 to 2.6, k = 1 gives 2.5, which is due; k = 2 gives 4.5 and
            // ends the loop. A step longer than the clip sends the event once for each cycle
            // passed. The extra test lets an event at 0 through on the opening step, where nothing
            // is greater than prev.
            for (float k = std::ceil((prev - e.time) / len); k * len + e.time <= time_; k += 1)
                if (k * len + e.time > prev || (prev == 0 && e.time == 0 && k == 0)) due.push_back(&e);
        }
    // A clip that plays once stops at its end, holding its last pose.
    if (wrap == WrapMode::Once && time_ >= len) playing_ = false;
    // Sent after the end-of-clip check, so a receiver that calls Play is not stopped again by it.
    for (const AnimEvent* e : due) {
        for (auto& c : object().components())
            if (c->type() && c->type()->op(e->call)) c->call(e->call, e->args);
    }
}

}  // namespace zn
