// Standing, walking, running, crouching and jumping.
#include "engine/anim/MotionBuilder.h"

namespace zn {
namespace {
using B = HumanBone;

// Arms hanging loosely at the sides.
void relaxedArms(MotionBuilder& b) {
    // The jump motion starts and ends on these same upper-arm and forearm angles, so change both
    // together to keep the arms from shifting between them.
    b.holdPair(B::LeftArm, {0, 0, -8}).holdPair(B::LeftForeArm, {-12, 0, 0}).holdPair(B::LeftHand, {5, 0, 0});
}
}  // namespace

// Appends six motions to out and leaves earlier entries in place. Key times are fractions of the
// motion, not seconds: run lasts 0.7 yet has keys at 0.85. The looping motions have no key at 1,
// because that is time 0 of the next cycle; jump does not loop and spells out its last pose at 1.
void addLocomotionMotions(std::vector<Motion>& out) {
    {   // Breathing stand: a slow rise of the chest and a small sway of the arms.
        MotionBuilder b("idle", 2.4f, true);
        relaxedArms(b);
        // Spine goes from 2 to 4 while Spine2 goes from 0 to -2, so the two pitches sum to 2 at
        // both ends. Thigh -2, knee 4 and foot -2 sum to 0, which keeps the soles level.
        b.bone(B::Spine, {{0, {2, 0, 0}}, {0.5f, {4, 0, 0}}})
            .bone(B::Spine2, {{0, {0, 0, 0}}, {0.5f, {-2, 0, 0}}})
            .bone(B::Head, {{0, {0, 0, 0}}, {0.5f, {2, 3, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -7}}, {0.5f, {-3, 0, -9}}})
            .holdPair(B::LeftUpLeg, {-2, 0, -2})
            .holdPair(B::LeftLeg, {4, 0, 0})
            .holdPair(B::LeftFoot, {-2, 0, 0})
            .hips({{0, {0, 0, 0}}, {0.5f, {0, -0.008f, 0}}});
        out.push_back(b.build());
    }
    {   // Walk cycle: left heel strikes at 0, right at 0.5; arms swing against the legs.
        MotionBuilder b("walk", 1.0f, true, 1.5f);
        // Keys are written for the left side, and the trailing 0.5 plays them half a cycle later
        // on the right: at time 0 the left thigh is forward at -25 while the right one takes the
        // 0.5 key, 18. The hips are lowest at both heel strikes and so bob twice a cycle.
        b.pair(B::LeftUpLeg, {{0, {-25, 0, 0}}, {0.25f, {-5, 0, 0}}, {0.5f, {18, 0, 0}}, {0.75f, {-15, 0, 0}}}, 0.5f)
            .pair(B::LeftLeg, {{0, {5, 0, 0}}, {0.2f, {12, 0, 0}}, {0.5f, {22, 0, 0}}, {0.65f, {60, 0, 0}}, {0.85f, {30, 0, 0}}}, 0.5f)
            .pair(B::LeftFoot, {{0, {-12, 0, 0}}, {0.15f, {2, 0, 0}}, {0.45f, {15, 0, 0}}, {0.6f, {25, 0, 0}}, {0.8f, {-5, 0, 0}}}, 0.5f)
            .pair(B::LeftArm, {{0, {22, 0, -6}}, {0.5f, {-22, 0, -6}}}, 0.5f)
            .pair(B::LeftForeArm, {{0, {-10, 0, 0}}, {0.5f, {-30, 0, 0}}}, 0.5f)
            .bone(B::Hips, {{0, {0, -6, 0}}, {0.5f, {0, 6, 0}}})
            .bone(B::Spine, {{0, {3, 5, 0}}, {0.5f, {3, -5, 0}}})
            .bone(B::Head, {{0, {-2, 0, 0}}, {0.5f, {-2, 0, 0}}})
            .hips({{0, {0, -0.025f, 0}}, {0.25f, {0, 0.01f, 0}}, {0.5f, {0, -0.025f, 0}}, {0.75f, {0, 0.01f, 0}}});
        out.push_back(b.build());
    }
    {   // Run: longer strides, knees high, fists bent, chest forward.
        // At 4.5 units a second a 0.7 second cycle covers 3.15 units. Speed, length and leg swing
        // have to suit each other, or the feet seem to slide.
        MotionBuilder b("run", 0.7f, true, 4.5f);
        b.pair(B::LeftUpLeg, {{0, {-45, 0, 0}}, {0.25f, {-5, 0, 0}}, {0.5f, {28, 0, 0}}, {0.75f, {-35, 0, 0}}}, 0.5f)
            .pair(B::LeftLeg, {{0, {15, 0, 0}}, {0.2f, {30, 0, 0}}, {0.5f, {40, 0, 0}}, {0.65f, {100, 0, 0}}, {0.85f, {70, 0, 0}}}, 0.5f)
            .pair(B::LeftFoot, {{0, {-10, 0, 0}}, {0.15f, {5, 0, 0}}, {0.45f, {30, 0, 0}}, {0.7f, {15, 0, 0}}}, 0.5f)
            .pair(B::LeftArm, {{0, {40, 0, -10}}, {0.5f, {-45, 0, -10}}}, 0.5f)
            .pair(B::LeftForeArm, {{0, {-70, 0, 0}}, {0.5f, {-95, 0, 0}}}, 0.5f)
            .holdPair(B::LeftHand, {10, 0, 0})
            .bone(B::Hips, {{0, {8, -10, 0}}, {0.5f, {8, 10, 0}}})
            .bone(B::Spine, {{0, {6, 10, 0}}, {0.5f, {6, -10, 0}}})
            .hold(B::Spine2, {4, 0, 0})
            .hold(B::Head, {-10, 0, 0})
            .hips({{0, {0, -0.06f, 0}}, {0.25f, {0, 0.03f, 0}}, {0.5f, {0, -0.06f, 0}}, {0.75f, {0, 0.03f, 0}}});
        out.push_back(b.build());
    }
    {   // Crouched on bent knees, leaning forward, hands ready.
        MotionBuilder b("crouch_idle", 2.0f, true);
        // Thigh -70, knee 100 and foot -28 leave the sole within 2 degrees of level, and the hips
        // drop to match the folded legs. Change these together, or the feet leave the ground.
        b.holdPair(B::LeftUpLeg, {-70, 0, -6})
            .holdPair(B::LeftLeg, {100, 0, 0})
            .holdPair(B::LeftFoot, {-28, 0, 0})
            .bone(B::Spine, {{0, {25, 0, 0}}, {0.5f, {27, 0, 0}}})
            .hold(B::Head, {-20, 0, 0})
            .holdPair(B::LeftArm, {-30, 0, -12})
            .holdPair(B::LeftForeArm, {-45, 0, 0})
            .hips({{0, {0, -0.36f, -0.05f}}, {0.5f, {0, -0.37f, -0.05f}}});
        out.push_back(b.build());
    }
    {   // Crouched walk: short strides under a low hip.
        MotionBuilder b("crouch_walk", 1.2f, true, 1.0f);
        // The extra knee key at 0.7 folds the leg to 120 while the thigh comes forward again,
        // which lifts the foot. Hip heights stay near those of crouch_idle, so blending between
        // the two hardly moves the body up or down.
        b.pair(B::LeftUpLeg, {{0, {-85, 0, -6}}, {0.5f, {-50, 0, -6}}}, 0.5f)
            .pair(B::LeftLeg, {{0, {95, 0, 0}}, {0.5f, {90, 0, 0}}, {0.7f, {120, 0, 0}}}, 0.5f)
            .pair(B::LeftFoot, {{0, {-25, 0, 0}}, {0.5f, {-10, 0, 0}}}, 0.5f)
            .pair(B::LeftArm, {{0, {-15, 0, -12}}, {0.5f, {-40, 0, -12}}}, 0.5f)
            .holdPair(B::LeftForeArm, {-50, 0, 0})
            .bone(B::Spine, {{0, {28, 4, 0}}, {0.5f, {28, -4, 0}}})
            .hold(B::Head, {-22, 0, 0})
            .hips({{0, {0, -0.35f, -0.05f}}, {0.25f, {0, -0.33f, -0.05f}}, {0.5f, {0, -0.35f, -0.05f}},
                   {0.75f, {0, -0.33f, -0.05f}}});
        out.push_back(b.build());
    }
    {   // Jump: crouch, push off, tuck in the air, land on bent knees.
        MotionBuilder b("jump", 1.0f, false);
        // No phase argument here, so both sides move together. The hips peak just 0.02 above
        // standing, so the keys shape the body and hold none of the jump's real height.
        b.pair(B::LeftUpLeg, {{0, {-10, 0, 0}}, {0.15f, {-50, 0, 0}}, {0.3f, {5, 0, 0}}, {0.55f, {-60, 0, 0}},
                              {0.85f, {-45, 0, 0}}, {1, {-5, 0, 0}}})
            .pair(B::LeftLeg, {{0, {10, 0, 0}}, {0.15f, {80, 0, 0}}, {0.3f, {5, 0, 0}}, {0.55f, {90, 0, 0}},
                               {0.85f, {70, 0, 0}}, {1, {8, 0, 0}}})
            .pair(B::LeftFoot, {{0, {0, 0, 0}}, {0.15f, {-25, 0, 0}}, {0.3f, {35, 0, 0}}, {0.55f, {10, 0, 0}},
                                {0.85f, {-20, 0, 0}}, {1, {0, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.15f, {40, 0, -10}}, {0.3f, {-120, 0, -20}}, {0.55f, {-60, 0, -40}},
                               {0.85f, {-20, 0, -25}}, {1, {0, 0, -8}}})
            .pair(B::LeftForeArm, {{0, {-12, 0, 0}}, {0.3f, {-20, 0, 0}}, {0.55f, {-60, 0, 0}}, {1, {-12, 0, 0}}})
            .bone(B::Spine, {{0, {2, 0, 0}}, {0.15f, {25, 0, 0}}, {0.3f, {-5, 0, 0}}, {0.55f, {15, 0, 0}},
                             {0.85f, {20, 0, 0}}, {1, {2, 0, 0}}})
            .hips({{0, {0, 0, 0}}, {0.15f, {0, -0.22f, 0}}, {0.3f, {0, 0.02f, 0}}, {0.55f, {0, -0.1f, 0}},
                   {0.85f, {0, -0.25f, 0}}, {1, {0, 0, 0}}});
        out.push_back(b.build());
    }
}

}  // namespace zn
