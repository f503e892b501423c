// Keyframe sampling, motion phases, pose blending and the built-in motion library.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/MotionBuilder.h"
#include "engine/anim/MotionLibrary.h"

namespace zn {
namespace {

// Names the type, so a braced key list can be written inside a larger call, as with the single-key
// track below.
MotionTrack track(std::initializer_list<MotionKey> k) { return MotionTrack(k); }

TEST(MotionSampling, TrackPassesThroughKeysAndHoldsEnds) {
    MotionTrack t = track({{0, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {1, {10, 0, 0}}});
    struct Case { float phase; bool loop; float expectX; };
    // The looping row sits right on a key, so its answer does not depend on the curve used between
    // keys.
    const Case cases[] = {
        {0.0f, false, 0},  {0.5f, false, 40}, {1.0f, false, 10},
        {-0.3f, false, 0}, {1.7f, false, 10},  // clamped outside 0..1
        {0.5f, true, 40},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sampleTrack(t, c.phase, c.loop).x, c.expectX, 1e-4f) << "phase " << c.phase << " loop " << c.loop;
}

TEST(MotionSampling, LoopingTrackWrapsSmoothlyPastTheLastKey) {
    // The last key is at 0.5, so the stretch from 0.5 to 1 has no key of its own and must lead
    // back to the first key. At 0.75 the test asks only for a value strictly between 30 and 0,
    // which leaves the shape of the curve free.
    MotionTrack t = track({{0, {0, 0, 0}}, {0.5f, {30, 0, 0}}});
    // Between the last key and the first key of the next cycle the value heads back to 0.
    float a = sampleTrack(t, 0.75f, true).x;
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 30.0f);
    // Continuous at the cycle boundary.
    EXPECT_NEAR(sampleTrack(t, 0.9999f, true).x, sampleTrack(t, 0.0f, true).x, 0.05f);
    // Single key and empty tracks.
    EXPECT_EQ(sampleTrack(track({{0.3f, {1, 2, 3}}}), 0.9f, true), Vec3(1, 2, 3));
    // A track without keys gives zero; there is no first or last key to hold.
    EXPECT_EQ(sampleTrack({}, 0.5f, true), Vec3(0, 0, 0));
}

TEST(MotionSampling, PhaseLoopsOrClamps) {
    Motion loop;
    loop.loop = true;
    Motion once;
    once.loop = false;
    // A looping motion drops whole cycles, so 2.25 becomes 0.25, while a one-shot motion stops at
    // 1 or 0.
    EXPECT_NEAR(motionPhase(loop, 2.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(motionPhase(once, 2.25f), 1.0f, 1e-5f);
    EXPECT_NEAR(motionPhase(once, -1.0f), 0.0f, 1e-5f);
}

TEST(MotionSampling, MirroredPairFlipsSidesAndShiftsPhase) {
    // The keys are given for the left arm and the right arm's are derived. Phases move by 0.5 and
    // wrap, so 0 becomes 0.5 and 0.5 becomes 0; the order therefore swaps and the result has to be
    // sorted again. x is kept while y and z change sign: (10, 20, -30) turns into (10, -20, 30).
    Motion m = MotionBuilder("t", 1, true).pair(HumanBone::LeftArm, {{0, {10, 20, -30}}, {0.5f, {-10, 0, 0}}}, 0.5f).build();
    const MotionTrack& r = m.rotations[int(HumanBone::RightArm)];
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FLOAT_EQ(r[0].phase, 0.0f);  // the 0.5 key wrapped to 0
    EXPECT_EQ(r[0].value, Vec3(-10, 0, 0));
    EXPECT_FLOAT_EQ(r[1].phase, 0.5f);
    EXPECT_EQ(r[1].value, Vec3(10, -20, 30));
}

TEST(PoseBlend, EndsAreExactAndMiddleIsBetween) {
    // Pose a keeps its defaults, no turn and no offset, so the blended angle and hips height can
    // be read directly as a share of b's 60 degrees and -1.
    Pose a, b, out;
    b.rotations[int(HumanBone::Spine)] = eulerDegrees({60, 0, 0});
    b.hipsOffset = {0, -1, 0};
    blendPose(a, b, 0, out);
    EXPECT_NEAR(glm::angle(out.rotations[int(HumanBone::Spine)]), 0, 1e-3f);
    blendPose(a, b, 1, out);
    EXPECT_NEAR(glm::degrees(glm::angle(out.rotations[int(HumanBone::Spine)])), 60, 1e-2f);
    blendPose(a, b, 0.5f, out);
    EXPECT_NEAR(glm::degrees(glm::angle(out.rotations[int(HumanBone::Spine)])), 30, 0.5f);
    EXPECT_NEAR(out.hipsOffset.y, -0.5f, 1e-5f);
    // Opposite-sign quaternions of the same rotation blend without flipping through 180.
    Pose c = b;
    // Averaging q and -q component by component gives a zero quaternion, which has no direction,
    // so the blend must bring both to the same sign first.
    c.rotations[int(HumanBone::Spine)] = -c.rotations[int(HumanBone::Spine)];
    blendPose(b, c, 0.5f, out);
    EXPECT_NEAR(glm::degrees(glm::angle(out.rotations[int(HumanBone::Spine)])), 60, 0.1f);
}

TEST(MotionLibrary, HasEveryNamedMotionWithSaneKeys) {
    const char* required[] = {"idle", "walk", "run", "crouch_idle", "crouch_walk", "jump", "punch_jab", "punch_cross",
                              "punch_hook", "punch_uppercut", "punch_combo", "melee_swing1", "melee_swing2",
                              "melee_swing3", "knockout_grab", "knockout_strike", "knockout_finish", "knockout_victim",
                              "counter_knockout", "counter_knockout_victim", "counter_knockout2",
                              "counter_knockout2_victim", "taunt", "get_hit", "death", "aim", "fire", "panic_stand",
                              "cower", "sit", "lean", "cheer", "laugh", "smoke", "stab", "stabbed", "fall",
                              "fight_stance", "carried"};
    for (const char* n : required) {
        const Motion* m = findMotion(n);
        ASSERT_NE(m, nullptr) << n;
        EXPECT_GT(m->length, 0.1f) << n;
        int animated = 0;
        for (const MotionTrack& t : m->rotations) {
            animated += !t.empty();
            for (size_t i = 0; i < t.size(); ++i) {
                EXPECT_GE(t[i].phase, 0.0f) << n;
                EXPECT_LE(t[i].phase, 1.0f) << n;
                // Keys must be in phase order, but two may share a phase.
                if (i) {
                    EXPECT_LE(t[i - 1].phase, t[i].phase) << n;
                }
                for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(t[i].value[a]), 180.0f) << n;
            }
        }
        EXPECT_GE(animated, 3) << n;
    }
    EXPECT_EQ(findMotion("no such motion"), nullptr);
    EXPECT_GT(findMotion("run")->rootSpeed, findMotion("walk")->rootSpeed);
}

TEST(MotionLibrary, WalkMovesTheLegsInOppositePhase) {
    const Motion* walk = findMotion("walk");
    Pose p;
    sampleMotion(*walk, 0.0f, p);
    // For a swing about x, the z of the turned vector is the sine of the angle, so 0.2 below means
    // about 11.5 degrees forward.
    Vec3 fwd{0, -1, 0};  // a leg hanging down; forward swing turns it towards +z
    float leftZ = (p.rotations[int(HumanBone::LeftUpLeg)] * fwd).z;
    float rightZ = (p.rotations[int(HumanBone::RightUpLeg)] * fwd).z;
    EXPECT_GT(leftZ, 0.2f);
    EXPECT_LT(rightZ, 0.0f);
}

}  // namespace
}  // namespace zn
