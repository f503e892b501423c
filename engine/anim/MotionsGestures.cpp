// Poses and gestures of bystanders and the player: taunts, panic, sitting, leaning,
// cheering, laughing, smoking, being carried.
#include "engine/anim/MotionBuilder.h"

namespace zn {
namespace {
using B = HumanBone;
}  // namespace

// Appends the gesture motions to out. All of them loop, so their tracks leave out a key at 1 and
// wrap from the last key to the first; a single key holds a bone still. Bones without keys stay at
// rest.
void addGestureMotions(std::vector<Motion>& out) {
    {   // "Come on": chest out, both hands beckoning, head tilted.
        MotionBuilder b("taunt", 1.2f, true);
        // The elbows and hands curl at 0.25 and 0.75, two beckons per 1.2 s cycle, while the arms
        // and spine sway once. Keep the forearm and hand phases equal, or the curl comes apart.
        b.pair(B::LeftArm, {{0, {-45, 0, -35}}, {0.5f, {-55, 0, -35}}})
            .pair(B::LeftForeArm, {{0, {-40, 0, 0}}, {0.25f, {-110, 0, 0}}, {0.5f, {-40, 0, 0}}, {0.75f, {-110, 0, 0}}})
            .pair(B::LeftHand, {{0, {-20, 0, 0}}, {0.25f, {40, 0, 0}}, {0.5f, {-20, 0, 0}}, {0.75f, {40, 0, 0}}})
            .bone(B::Spine, {{0, {-8, 0, 0}}, {0.5f, {-4, 0, 0}}})
            .bone(B::Head, {{0, {-10, 0, 12}}, {0.5f, {-5, 0, 8}}})
            .holdPair(B::LeftUpLeg, {-5, 0, -10})
            .hips({{0, {0, 0, 0}}, {0.5f, {0, -0.03f, 0}}});
        out.push_back(b.build());
    }
    {   // Standing in panic: hands on the head, looking round.
        MotionBuilder b("panic_stand", 1.6f, true);
        // The shift of 0.5 makes the legs dip in turn. The right leg's keys at 0, 0.25 and 0.5
        // become 0.5, 0.75 and 1, and the last wraps to 0, so it bends at 0.75 while the left one
        // bends at 0.25.
        b.pair(B::LeftArm, {{0, {-100, 0, -70}}, {0.5f, {-105, 0, -65}}})
            .holdPair(B::LeftForeArm, {-140, 0, 0})
            .bone(B::Head, {{0, {0, -30, 0}}, {0.5f, {0, 30, 0}}})
            .bone(B::Spine, {{0, {5, -5, 0}}, {0.5f, {5, 5, 0}}})
            .pair(B::LeftUpLeg, {{0, {-5, 0, -4}}, {0.25f, {-15, 0, -4}}, {0.5f, {-5, 0, -4}}}, 0.5f)
            .pair(B::LeftLeg, {{0, {5, 0, 0}}, {0.25f, {25, 0, 0}}, {0.5f, {5, 0, 0}}}, 0.5f);
        out.push_back(b.build());
    }
    {   // Cowering under a gun: squatting, arms over the head, trembling.
        MotionBuilder b("cower", 0.5f, true);
        // The trembling is a 2 to 3 degree change over a 0.5 s cycle, so it repeats twice a
        // second. A longer cycle would turn it into slow swaying.
        b.holdPair(B::LeftUpLeg, {-95, 0, -12})
            .holdPair(B::LeftLeg, {130, 0, 0})
            .holdPair(B::LeftFoot, {-30, 0, 0})
            .bone(B::Spine, {{0, {40, 0, 0}}, {0.5f, {42, 0, 0}}})
            .hold(B::Head, {30, 0, 0})
            .pair(B::LeftArm, {{0, {-150, 20, -30}}, {0.5f, {-153, 20, -30}}})
            .holdPair(B::LeftForeArm, {-120, 0, 0})
            .hips({{0, {0, -0.55f, -0.1f}}, {0.5f, {0, -0.56f, -0.1f}}});
        out.push_back(b.build());
    }
    {   // Seated: thighs level, shins down, hands on the knees.
        MotionBuilder b("sit", 3.0f, true);
        // Thighs at -90 and knees at 90 cancel out, which leaves the shins vertical. The hips drop
        // of 0.45 m sets the seat height and has to suit the leg length.
        b.holdPair(B::LeftUpLeg, {-90, 0, -6})
            .holdPair(B::LeftLeg, {90, 0, 0})
            .pair(B::LeftArm, {{0, {-40, 0, -10}}, {0.5f, {-42, 0, -10}}})
            .holdPair(B::LeftForeArm, {-40, 0, 0})
            .bone(B::Spine, {{0, {-5, 0, 0}}, {0.5f, {-3, 0, 0}}})
            .hold(B::Head, {8, 0, 0})
            .hips({{0, {0, -0.45f, 0.02f}}});
        out.push_back(b.build());
    }
    {   // Leaning back on a wall: arms crossed, right ankle over the left.
        MotionBuilder b("lean", 4.0f, true);
        // The two arms use different angles so that they cross instead of mirroring, hence no pair
        // calls. The pelvis tilts back 8 degrees and the offset moves it 0.12 m back.
        b.hold(B::Hips, {-8, 0, 0})
            .bone(B::Spine, {{0, {4, 0, 3}}, {0.5f, {5, 0, 3}}})
            .hold(B::Head, {5, 10, 0})
            .hold(B::LeftArm, {-40, 50, -5}).hold(B::LeftForeArm, {-110, 0, 0})
            .hold(B::RightArm, {-35, -50, 5}).hold(B::RightForeArm, {-105, 0, 0})
            .hold(B::LeftUpLeg, {-12, 0, 0}).hold(B::LeftLeg, {5, 0, 0})
            .hold(B::RightUpLeg, {-10, -5, -12}).hold(B::RightLeg, {20, 0, 0}).hold(B::RightFoot, {25, 0, 0})
            .hips({{0, {0, -0.02f, -0.12f}}});
        out.push_back(b.build());
    }
    {   // Cheering: fists pumping above the head, little hops.
        MotionBuilder b("cheer", 0.8f, true);
        // The hips are lowest, at -0.08, where the knees bend 35 degrees, and highest, at 0.05,
        // where they are almost straight. Shifting one track alone would break the hop.
        b.pair(B::LeftArm, {{0, {-20, 0, -150}}, {0.5f, {-30, 0, -165}}})
            .pair(B::LeftForeArm, {{0, {-70, 0, 0}}, {0.5f, {-20, 0, 0}}})
            .bone(B::Head, {{0, {-15, 0, 0}}, {0.5f, {-25, 0, 0}}})
            .bone(B::Spine, {{0, {-5, 0, 0}}, {0.5f, {-10, 0, 0}}})
            .pair(B::LeftUpLeg, {{0, {-20, 0, -3}}, {0.5f, {-5, 0, -3}}})
            .pair(B::LeftLeg, {{0, {35, 0, 0}}, {0.5f, {5, 0, 0}}})
            .hips({{0, {0, -0.08f, 0}}, {0.5f, {0, 0.05f, 0}}});
        out.push_back(b.build());
    }
    {   // Laughing: head back, hands on the belly, shoulders shaking.
        MotionBuilder b("laugh", 0.6f, true);
        // Four keys alternate two values, giving two shakes per 0.6 s cycle. The spine, head,
        // shoulders, knees and hips share these phases, so the whole body shakes as one.
        b.bone(B::Spine, {{0, {12, 0, 0}}, {0.25f, {20, 0, 0}}, {0.5f, {12, 0, 0}}, {0.75f, {20, 0, 0}}})
            .bone(B::Head, {{0, {-25, 0, 0}}, {0.25f, {-15, 0, 0}}, {0.5f, {-25, 0, 0}}, {0.75f, {-15, 0, 0}}})
            .pair(B::LeftShoulder, {{0, {0, 0, 0}}, {0.25f, {0, 0, -8}}, {0.5f, {0, 0, 0}}, {0.75f, {0, 0, -8}}})
            .holdPair(B::LeftArm, {-25, 30, -5})
            .holdPair(B::LeftForeArm, {-95, 0, 0})
            .pair(B::LeftLeg, {{0, {8, 0, 0}}, {0.25f, {14, 0, 0}}, {0.5f, {8, 0, 0}}, {0.75f, {14, 0, 0}}})
            .hips({{0, {0, -0.02f, 0}}, {0.25f, {0, -0.04f, 0}}, {0.5f, {0, -0.02f, 0}}, {0.75f, {0, -0.04f, 0}}});
        out.push_back(b.build());
    }
    {   // Smoking: the right hand brings the cigarette to the mouth and away.
        MotionBuilder b("smoke", 5.0f, true);
        // The hand is at the mouth from 0.3 to 0.45, or 1.5 to 2.25 s, and rests from 0.55 until
        // the next cycle. Arm and forearm share their phases so the hand reaches the face. Before
        // the lift the spline leans the arm about 2.6 degrees the other way, despite the equal
        // keys at 0 and 0.2.
        b.bone(B::RightArm, {{0, {-10, 0, 10}}, {0.2f, {-10, 0, 10}}, {0.3f, {-45, -25, 15}}, {0.45f, {-45, -25, 15}},
                             {0.55f, {-10, 0, 10}}})
            .bone(B::RightForeArm, {{0, {-55, 0, 0}}, {0.2f, {-55, 0, 0}}, {0.3f, {-145, 0, 0}}, {0.45f, {-145, 0, 0}},
                                    {0.55f, {-55, 0, 0}}})
            .bone(B::Head, {{0, {0, 0, 0}}, {0.3f, {5, 0, 0}}, {0.45f, {-12, 0, 0}}, {0.6f, {0, 0, 0}}})
            .hold(B::LeftArm, {-20, 40, -5}).hold(B::LeftForeArm, {-90, 0, 0})
            .bone(B::Spine, {{0, {2, 0, 0}}, {0.45f, {-3, 0, 0}}, {0.6f, {2, 0, 0}}})
            .hold(B::LeftUpLeg, {-3, 0, -6}).hold(B::RightUpLeg, {2, 0, 4});
        out.push_back(b.build());
    }
    {   // Limp body carried over a shoulder or dragged: everything hangs.
        MotionBuilder b("carried", 2.0f, true);
        // There are no keys for the thighs or the hips offset, so placing the body is left to
        // whatever carries it; only the spine and arms swing a little.
        b.hold(B::Head, {45, 0, 0})
            .bone(B::Spine, {{0, {30, 0, 0}}, {0.5f, {33, 0, 0}}})
            .pair(B::LeftArm, {{0, {-10, 0, 5}}, {0.5f, {-16, 0, 5}}})
            .holdPair(B::LeftForeArm, {-5, 0, 0})
            .holdPair(B::LeftLeg, {25, 0, 0});
        out.push_back(b.build());
    }
}

}  // namespace zn
