// Fists, hammer swings, knock-outs (attacker and victim), shooting, hits and deaths.
#include "engine/anim/MotionBuilder.h"

namespace zn {
namespace {
using B = HumanBone;

// Boxer's guard: fists before the chin, knees soft, left foot forward.
void guardLegs(MotionBuilder& b) {
    // Each call here replaces a whole track, and so does any later call for the same bone or for
    // the hips. Call this first and override afterwards. It sets the hips' offset, not the
    // rotation of B::Hips, so a motion can still turn the pelvis on top of it.
    b.hold(B::LeftUpLeg, {-18, 0, -8}).hold(B::LeftLeg, {20, 0, 0})
        .hold(B::RightUpLeg, {12, 0, 8}).hold(B::RightLeg, {18, 0, 0})
        .hips({{0, {0, -0.05f, 0}}});
}
}  // namespace

// Appends the combat motions to out. Each block fills its own builder and moves the result out
// with build(), so a builder is finished after that call. Phases are fractions of the length given
// to the constructor: changing a length rescales the timing of every key in that motion. A
// one-shot motion holds the last key of each track, while a looping one glides from the last key
// back to the first.
void addCombatMotions(std::vector<Motion>& out) {
    {   // Guard with a light bounce, the enemies' "FightStance".
        MotionBuilder b("fight_stance", 0.8f, true);
        guardLegs(b);
        // Two keys are enough for a loop: after 0.5 the tracks wrap back to their key at 0. The
        // hips call replaces the single key from guardLegs, giving a 3 cm dip that is deepest at
        // 0.4 s of the 0.8 s cycle.
        b.pair(B::LeftArm, {{0, {-55, 0, -15}}, {0.5f, {-60, 0, -15}}})
            .holdPair(B::LeftForeArm, {-110, 0, 0})
            .bone(B::Spine, {{0, {10, 15, 0}}, {0.5f, {12, 15, 0}}})
            .hold(B::Head, {-8, -10, 0})
            .hips({{0, {0, -0.05f, 0}}, {0.5f, {0, -0.08f, 0}}});
        out.push_back(b.build());
    }
    {   // Left jab: straight out and back.
        MotionBuilder b("punch_jab", 0.6f, false);
        guardLegs(b);
        // The arm is out at phase 0.3, which is 0.18 s, with the elbow opened from -110 to -5
        // degrees. The left arm starts and ends on the first key of "fight_stance", so it joins
        // that pose without a jump.
        b.bone(B::LeftArm, {{0, {-55, 0, -15}}, {0.3f, {-90, -10, -5}}, {0.6f, {-60, 0, -15}}, {1, {-55, 0, -15}}})
            .bone(B::LeftForeArm, {{0, {-110, 0, 0}}, {0.3f, {-5, 0, 0}}, {0.6f, {-90, 0, 0}}, {1, {-110, 0, 0}}})
            .hold(B::RightArm, {-55, 0, 15}).hold(B::RightForeArm, {-115, 0, 0})
            .bone(B::Spine, {{0, {10, 15, 0}}, {0.3f, {14, 25, 0}}, {1, {10, 15, 0}}});
        out.push_back(b.build());
    }
    {   // Right cross: the torso turns into it.
        MotionBuilder b("punch_cross", 0.7f, false);
        guardLegs(b);
        // The spine goes from 15 to -30 degrees, a 45 degree turn to the left that carries the
        // right shoulder forward, and the pelvis adds 15 more. The B::Hips track is a rotation and
        // lives beside the hips offset from guardLegs, so neither replaces the other.
        b.bone(B::RightArm, {{0, {-55, 0, 15}}, {0.35f, {-92, 10, 5}}, {0.65f, {-60, 0, 15}}, {1, {-55, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-115, 0, 0}}, {0.35f, {-5, 0, 0}}, {0.65f, {-90, 0, 0}}, {1, {-115, 0, 0}}})
            .hold(B::LeftArm, {-55, 0, -15}).hold(B::LeftForeArm, {-115, 0, 0})
            .bone(B::Spine, {{0, {10, 15, 0}}, {0.35f, {16, -30, 0}}, {1, {10, 15, 0}}})
            .bone(B::Hips, {{0, {0, 0, 0}}, {0.35f, {0, -15, 0}}, {1, {0, 0, 0}}});
        out.push_back(b.build());
    }
    {   // Left hook: a bent arm swinging round in front of the chest.
        MotionBuilder b("punch_hook", 0.8f, false);
        guardLegs(b);
        // The elbow stays between -90 and -110 degrees, so the reach comes from the upper arm and
        // the spine. The spine turns 60 degrees between phases 0.25 and 0.45, which is 0.16 s at
        // this length.
        b.bone(B::LeftArm, {{0, {-55, 0, -15}}, {0.25f, {-70, 20, -70}}, {0.45f, {-85, -40, -70}}, {1, {-55, 0, -15}}})
            .bone(B::LeftForeArm, {{0, {-110, 0, 0}}, {0.25f, {-95, 0, 0}}, {0.45f, {-90, 0, 0}}, {1, {-110, 0, 0}}})
            .hold(B::RightArm, {-55, 0, 15}).hold(B::RightForeArm, {-115, 0, 0})
            .bone(B::Spine, {{0, {10, 15, 0}}, {0.25f, {10, 35, 0}}, {0.45f, {14, -25, 0}}, {1, {10, 15, 0}}});
        out.push_back(b.build());
    }
    {   // Right uppercut from the hip, legs pushing up.
        MotionBuilder b("punch_uppercut", 0.9f, false);
        // No guardLegs here, because this motion keys the legs and hips itself. The crouch is
        // deepest at 0.3 and the fist is up at 0.5. Knee bend and hips height are separate tracks
        // that must change together: the knees open from 60 to 5 degrees while the hips rise 19
        // cm, or the feet would not stay near the ground.
        b.bone(B::RightArm, {{0, {-55, 0, 15}}, {0.3f, {15, 0, 20}}, {0.5f, {-130, 0, 10}}, {1, {-55, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-115, 0, 0}}, {0.3f, {-80, 0, 0}}, {0.5f, {-120, 0, 0}}, {1, {-115, 0, 0}}})
            .hold(B::LeftArm, {-55, 0, -15}).hold(B::LeftForeArm, {-115, 0, 0})
            .pair(B::LeftUpLeg, {{0, {-15, 0, -8}}, {0.3f, {-45, 0, -8}}, {0.5f, {-5, 0, -8}}, {1, {-15, 0, -8}}})
            .pair(B::LeftLeg, {{0, {20, 0, 0}}, {0.3f, {60, 0, 0}}, {0.5f, {5, 0, 0}}, {1, {20, 0, 0}}})
            .bone(B::Spine, {{0, {10, 15, 0}}, {0.3f, {25, 25, 0}}, {0.5f, {-10, -20, 0}}, {1, {10, 15, 0}}})
            .hips({{0, {0, -0.05f, 0}}, {0.3f, {0, -0.17f, 0}}, {0.5f, {0, 0.02f, 0}}, {1, {0, -0.05f, 0}}});
        out.push_back(b.build());
    }
    {   // Three-punch combination: jab, cross, hook.
        MotionBuilder b("punch_combo", 1.6f, false);
        guardLegs(b);
        // The blows land at phases 0.12, 0.42 and 0.82, about 0.19, 0.67 and 1.31 s. Equal keys,
        // such as the left arm's at 0.25 and 0.6, park an arm in guard while the other one works.
        // The right arm's tracks end at 0.55 and hold that guard key until the end, as the motion
        // does not loop.
        b.bone(B::LeftArm, {{0, {-55, 0, -15}}, {0.12f, {-90, -10, -5}}, {0.25f, {-55, 0, -15}}, {0.6f, {-55, 0, -15}},
                            {0.72f, {-70, 20, -70}}, {0.82f, {-85, -40, -70}}, {1, {-55, 0, -15}}})
            .bone(B::LeftForeArm, {{0, {-110, 0, 0}}, {0.12f, {-5, 0, 0}}, {0.25f, {-110, 0, 0}}, {0.72f, {-95, 0, 0}},
                                   {0.82f, {-90, 0, 0}}, {1, {-110, 0, 0}}})
            .bone(B::RightArm, {{0, {-55, 0, 15}}, {0.3f, {-55, 0, 15}}, {0.42f, {-92, 10, 5}}, {0.55f, {-55, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-115, 0, 0}}, {0.3f, {-115, 0, 0}}, {0.42f, {-5, 0, 0}}, {0.55f, {-115, 0, 0}}})
            .bone(B::Spine, {{0, {10, 15, 0}}, {0.12f, {14, 25, 0}}, {0.42f, {16, -30, 0}}, {0.72f, {10, 35, 0}},
                             {0.82f, {14, -25, 0}}, {1, {10, 15, 0}}});
        out.push_back(b.build());
    }
    {   // Hammer, overhead: raise it behind the head, bring it down in front.
        MotionBuilder b("melee_swing1", 1.4f, false);
        guardLegs(b);
        // The hammer is highest at 0.3 (0.42 s) and comes down by 0.45 (0.63 s). The spine backs
        // the blow by going from -15 to 30 degrees over the same keys, then stays low until 0.7 as
        // follow-through. Tracks are sampled independently, so they need not share the same keys.
        b.bone(B::RightArm, {{0, {-30, 0, 15}}, {0.3f, {-170, 0, 10}}, {0.45f, {-60, 0, 5}}, {0.6f, {-35, 0, 5}}, {1, {-30, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-60, 0, 0}}, {0.3f, {-90, 0, 0}}, {0.45f, {-15, 0, 0}}, {1, {-60, 0, 0}}})
            .bone(B::LeftArm, {{0, {-30, 0, -15}}, {0.3f, {-120, 0, -10}}, {0.45f, {-50, 0, -5}}, {1, {-30, 0, -15}}})
            .bone(B::LeftForeArm, {{0, {-60, 0, 0}}, {0.3f, {-80, 0, 0}}, {0.45f, {-20, 0, 0}}, {1, {-60, 0, 0}}})
            .bone(B::Spine, {{0, {5, 0, 0}}, {0.3f, {-15, 0, 0}}, {0.45f, {30, 0, 0}}, {0.7f, {25, 0, 0}}, {1, {5, 0, 0}}});
        out.push_back(b.build());
    }
    {   // Hammer, sideways: wind up to the right, sweep across to the left.
        MotionBuilder b("melee_swing2", 1.4f, false);
        guardLegs(b);
        // Arms, spine and pelvis share the keys at 0.3 and 0.5, which keeps the sweep in one
        // piece. In those 0.28 s the spine turns 95 degrees and the pelvis 35; moving one of these
        // keys alone would pull the body apart from the weapon.
        b.bone(B::RightArm, {{0, {-30, 0, 15}}, {0.3f, {-80, 60, 60}}, {0.5f, {-85, -50, 20}}, {0.7f, {-60, -40, 15}}, {1, {-30, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-60, 0, 0}}, {0.3f, {-70, 0, 0}}, {0.5f, {-10, 0, 0}}, {1, {-60, 0, 0}}})
            .bone(B::LeftArm, {{0, {-30, 0, -15}}, {0.3f, {-60, 40, -10}}, {0.5f, {-40, -20, -30}}, {1, {-30, 0, -15}}})
            .hold(B::LeftForeArm, {-70, 0, 0})
            .bone(B::Spine, {{0, {5, 0, 0}}, {0.3f, {8, 50, 0}}, {0.5f, {12, -45, 0}}, {0.7f, {10, -35, 0}}, {1, {5, 0, 0}}})
            .bone(B::Hips, {{0, {0, 0, 0}}, {0.3f, {0, 15, 0}}, {0.5f, {0, -20, 0}}, {1, {0, 0, 0}}});
        out.push_back(b.build());
    }
    {   // Hammer, three blows: two side sweeps and a finishing overhead smash.
        MotionBuilder b("melee_swing3", 3.2f, false);
        guardLegs(b);
        // Wind-ups sit at 0.12, 0.35 and 0.6, and their blows end at 0.22, 0.45 and 0.72, roughly
        // 0.70, 1.44 and 2.30 s. The gaps look short only because the motion is long: the first
        // sweep takes 0.1 of 3.2 s, or 0.32 s, close to the 0.28 s of "melee_swing2".
        b.bone(B::RightArm, {{0, {-30, 0, 15}}, {0.12f, {-80, 60, 60}}, {0.22f, {-85, -50, 20}}, {0.35f, {-80, -60, 20}},
                             {0.45f, {-85, 50, 60}}, {0.6f, {-175, 0, 10}}, {0.72f, {-55, 0, 5}}, {0.85f, {-35, 0, 5}},
                             {1, {-30, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-60, 0, 0}}, {0.12f, {-70, 0, 0}}, {0.22f, {-10, 0, 0}}, {0.45f, {-15, 0, 0}},
                                    {0.6f, {-95, 0, 0}}, {0.72f, {-15, 0, 0}}, {1, {-60, 0, 0}}})
            .bone(B::LeftArm, {{0, {-30, 0, -15}}, {0.6f, {-125, 0, -10}}, {0.72f, {-50, 0, -5}}, {1, {-30, 0, -15}}})
            .hold(B::LeftForeArm, {-70, 0, 0})
            .bone(B::Spine, {{0, {5, 0, 0}}, {0.12f, {8, 50, 0}}, {0.22f, {12, -45, 0}}, {0.35f, {10, -50, 0}},
                             {0.45f, {12, 40, 0}}, {0.6f, {-15, 0, 0}}, {0.72f, {32, 0, 0}}, {0.9f, {25, 0, 0}}, {1, {5, 0, 0}}});
        out.push_back(b.build());
    }
    {   // Knock-out from behind, 1: reach and grab the neck.
        MotionBuilder b("knockout_grab", 0.8f, false);
        guardLegs(b);
        // The last keys are the first pose of "knockout_strike": the left arm matches its hold,
        // and the mirror image (-85, 25, 10) matches its first right arm key, as do the forearms
        // and the spine. Edit both motions together to keep the join smooth.
        b.pair(B::LeftArm, {{0, {-20, 0, -10}}, {1, {-85, -25, -10}}})
            .pair(B::LeftForeArm, {{0, {-40, 0, 0}}, {1, {-60, 0, 0}}})
            .bone(B::Spine, {{0, {5, 0, 0}}, {1, {20, 0, 0}}});
        out.push_back(b.build());
    }
    {   // 2: a chop with the right hand while the left holds.
        MotionBuilder b("knockout_strike", 1.0f, false);
        guardLegs(b);
        // With a length of 1 s the phases read as seconds: the hand is raised at 0.35 and has
        // struck at 0.55. The left arm's single keys keep the grip from the previous stage still
        // throughout. The last keys do not return to the first ones, so the motion ends bent over
        // the victim.
        b.hold(B::LeftArm, {-85, -25, -10}).hold(B::LeftForeArm, {-60, 0, 0})
            .bone(B::RightArm, {{0, {-85, 25, 10}}, {0.35f, {-160, 0, 20}}, {0.55f, {-70, 0, 10}}, {1, {-60, 0, 10}}})
            .bone(B::RightForeArm, {{0, {-60, 0, 0}}, {0.35f, {-100, 0, 0}}, {0.55f, {-10, 0, 0}}, {1, {-30, 0, 0}}})
            .bone(B::Spine, {{0, {20, 0, 0}}, {0.35f, {5, 10, 0}}, {0.55f, {30, -10, 0}}, {1, {25, 0, 0}}});
        out.push_back(b.build());
    }
    {   // 3: straighten up over the fallen body, shaking the hand out.
        MotionBuilder b("knockout_finish", 1.6f, true);
        // The hand swings between 20 and -20 degrees twice per cycle, once every 0.8 s, while the
        // arm and spine sway once. There is no key at 1 because the loop wraps from the last key
        // to the first. The legs have no keys and stand at rest.
        b.bone(B::RightArm, {{0, {-20, 0, 15}}, {0.5f, {-30, 0, 20}}})
            .bone(B::RightHand, {{0, {0, 0, 20}}, {0.25f, {0, 0, -20}}, {0.5f, {0, 0, 20}}, {0.75f, {0, 0, -20}}})
            .hold(B::RightForeArm, {-50, 0, 0})
            .hold(B::LeftArm, {0, 0, -8}).hold(B::LeftForeArm, {-12, 0, 0})
            .bone(B::Spine, {{0, {10, 0, 0}}, {0.5f, {6, 0, 0}}})
            .hold(B::Head, {25, 0, 0});
        out.push_back(b.build());
    }
    {   // Victim of the knock-out: head jerks, knees give, falls face down.
        MotionBuilder b("knockout_victim", 2.6f, false);
        // Turning B::Hips to 90 degrees lays the body forward, but only the hips offset lowers it,
        // so the two tracks share the keys at 0.4, 0.7 and 1. Without the drop of 0.85 m the body
        // would lie in the air. The knees fold to 80 degrees first, at about 1.04 s, then open as
        // it goes down.
        b.bone(B::Head, {{0, {0, 0, 0}}, {0.25f, {-30, 0, 0}}, {0.45f, {40, 0, 0}}, {1, {10, 20, 0}}})
            .bone(B::Hips, {{0, {0, 0, 0}}, {0.4f, {10, 0, 0}}, {0.7f, {85, 0, 5}}, {1, {90, 0, 5}}})
            .pair(B::LeftUpLeg, {{0, {0, 0, 0}}, {0.4f, {-40, 0, -5}}, {0.7f, {-5, 0, -10}}, {1, {0, 0, -12}}})
            .pair(B::LeftLeg, {{0, {0, 0, 0}}, {0.4f, {80, 0, 0}}, {0.7f, {20, 0, 0}}, {1, {10, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.4f, {-20, 0, -30}}, {0.7f, {-150, 0, -30}}, {1, {-160, 0, -40}}})
            .pair(B::LeftForeArm, {{0, {-10, 0, 0}}, {0.7f, {-30, 0, 0}}, {1, {-20, 0, 0}}})
            .hips({{0, {0, 0, 0}}, {0.4f, {0, -0.35f, 0}}, {0.7f, {0, -0.8f, 0.2f}}, {1, {0, -0.85f, 0.25f}}});
        out.push_back(b.build());
    }
    {   // Counter knock-out facing the enemy: a big left hook to the jaw, then guard.
        MotionBuilder b("counter_knockout", 1.8f, true);
        guardLegs(b);
        // The hook lands at phase 0.35, which is 0.63 s. This motion loops, so it strikes again
        // each cycle if left playing. The arm keys at 0 and 1 are equal, and the spine's last key
        // equals its first, so the wrap shows no jump.
        b.bone(B::LeftArm, {{0, {-55, 0, -15}}, {0.2f, {-70, 30, -80}}, {0.35f, {-90, -50, -75}}, {0.6f, {-55, 0, -15}}, {1, {-55, 0, -15}}})
            .bone(B::LeftForeArm, {{0, {-110, 0, 0}}, {0.2f, {-95, 0, 0}}, {0.35f, {-85, 0, 0}}, {1, {-110, 0, 0}}})
            .hold(B::RightArm, {-55, 0, 15}).hold(B::RightForeArm, {-115, 0, 0})
            .bone(B::Spine, {{0, {10, 15, 0}}, {0.2f, {8, 40, 0}}, {0.35f, {15, -35, 0}}, {0.6f, {10, 15, 0}}});
        out.push_back(b.build());
    }
    {   // Victim of the counter knock-out: thrown round and onto the back.
        MotionBuilder b("counter_knockout_victim", 2.2f, false);
        // Negative x on B::Hips tips the body backwards, so it ends on its back at -90, with 40
        // degrees of y left over from the spin. The offset goes down 0.85 m and back 0.55 m with
        // it; most of the fall is done by phase 0.65, about 1.43 s.
        b.bone(B::Head, {{0, {0, 0, 0}}, {0.2f, {-35, 40, 0}}, {1, {-10, 30, 0}}})
            .bone(B::Hips, {{0, {0, 0, 0}}, {0.3f, {-20, 30, 0}}, {0.65f, {-88, 40, 0}}, {1, {-90, 40, 0}}})
            .bone(B::Spine, {{0, {0, 0, 0}}, {0.2f, {-20, 20, 0}}, {1, {-5, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.3f, {-40, 0, -70}}, {1, {-10, 0, -80}}})
            .pair(B::LeftUpLeg, {{0, {0, 0, 0}}, {0.3f, {-30, 0, -5}}, {1, {-10, 0, -12}}})
            .pair(B::LeftLeg, {{0, {0, 0, 0}}, {0.3f, {40, 0, 0}}, {1, {15, 0, 0}}})
            .hips({{0, {0, 0, 0}}, {0.3f, {0, -0.2f, -0.2f}}, {0.65f, {0, -0.85f, -0.5f}}, {1, {0, -0.85f, -0.55f}}});
        out.push_back(b.build());
    }
    {   // Second counter knock-out: a headbutt followed by a straight right.
        MotionBuilder b("counter_knockout2", 1.4f, true);
        guardLegs(b);
        // The spine and head strike together at 0.3 (0.42 s), adding 35 and 30 degrees of forward
        // bend. The right arm waits on equal guard keys until 0.4, then is straight at 0.5 (0.7
        // s), just as the spine reaches its -25 degree turn. Delaying the arm alone would separate
        // the punch from that turn.
        b.bone(B::Spine, {{0, {10, 0, 0}}, {0.15f, {-15, 0, 0}}, {0.3f, {35, 0, 0}}, {0.5f, {12, -25, 0}}, {1, {10, 0, 0}}})
            .bone(B::Head, {{0, {0, 0, 0}}, {0.15f, {-20, 0, 0}}, {0.3f, {30, 0, 0}}, {0.5f, {0, 0, 0}}})
            .bone(B::RightArm, {{0, {-55, 0, 15}}, {0.4f, {-55, 0, 15}}, {0.5f, {-92, 10, 5}}, {0.7f, {-55, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-115, 0, 0}}, {0.4f, {-115, 0, 0}}, {0.5f, {-5, 0, 0}}, {0.7f, {-115, 0, 0}}})
            .hold(B::LeftArm, {-55, 0, -15}).hold(B::LeftForeArm, {-110, 0, 0});
        out.push_back(b.build());
    }
    {   // Victim of the second counter: staggers back and drops to the knees, then sideways.
        MotionBuilder b("counter_knockout2_victim", 2.0f, false);
        // The z keys on B::Hips roll the body onto its side, and the offset shifts 0.4 m along -x
        // to go with it. Equal keys do not freeze the spline: between 0 and 0.5 the coming 80
        // degree key bends the roll about 6 degrees the other way. An extra key just before 0.5
        // would reduce that lean.
        b.bone(B::Head, {{0, {0, 0, 0}}, {0.1f, {-40, 0, 0}}, {0.3f, {-20, 0, 0}}, {1, {20, 0, 10}}})
            .bone(B::Spine, {{0, {0, 0, 0}}, {0.1f, {-25, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {10, 0, 0}}})
            .bone(B::Hips, {{0, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {0.8f, {10, 0, 80}}, {1, {5, 0, 88}}})
            .pair(B::LeftUpLeg, {{0, {0, 0, 0}}, {0.5f, {-10, 0, 0}}, {1, {-20, 0, -5}}})
            .pair(B::LeftLeg, {{0, {0, 0, 0}}, {0.5f, {100, 0, 0}}, {1, {40, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.1f, {20, 0, -40}}, {0.5f, {-20, 0, -10}}, {1, {-40, 0, -30}}})
            .hips({{0, {0, 0, 0}}, {0.1f, {0, -0.05f, -0.15f}}, {0.5f, {0, -0.5f, -0.2f}}, {0.8f, {-0.3f, -0.8f, -0.2f}},
                   {1, {-0.4f, -0.85f, -0.2f}}});
        out.push_back(b.build());
    }
    {   // Hit reaction: rocked back, arms thrown out, recovers.
        MotionBuilder b("get_hit", 0.7f, false);
        // The peaks are staggered so the blow travels down the body: head at 0.15, spine and arms
        // at 0.2, knees at 0.25, or about 0.11, 0.14 and 0.18 s. Each track ends on its first
        // value, so the motion leaves no offset behind.
        b.bone(B::Spine, {{0, {0, 0, 0}}, {0.2f, {-22, 8, 0}}, {1, {0, 0, 0}}})
            .bone(B::Head, {{0, {0, 0, 0}}, {0.15f, {-25, -10, 0}}, {1, {0, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.2f, {20, 0, -35}}, {1, {0, 0, -8}}})
            .pair(B::LeftForeArm, {{0, {-12, 0, 0}}, {0.2f, {-40, 0, 0}}, {1, {-12, 0, 0}}})
            .pair(B::LeftLeg, {{0, {0, 0, 0}}, {0.25f, {20, 0, 0}}, {1, {0, 0, 0}}})
            .hips({{0, {0, 0, 0}}, {0.2f, {0, -0.06f, -0.08f}}, {1, {0, 0, 0}}});
        out.push_back(b.build());
    }
    {   // Death: knees buckle, falls onto the back and stays.
        MotionBuilder b("death", 1.6f, false);
        // The knees fold to 90 degrees at 0.35 (0.56 s), before the pelvis tips back to -90. The
        // hips sink 0.86 m and slide 0.45 m backwards along the same keys. As a one-shot motion it
        // holds its last keys, which is what keeps the body down.
        b.bone(B::Hips, {{0, {0, 0, 0}}, {0.35f, {-15, 0, 0}}, {0.7f, {-85, 0, 0}}, {1, {-90, 0, 0}}})
            .bone(B::Spine, {{0, {0, 0, 0}}, {0.35f, {25, 0, 0}}, {0.7f, {0, 0, 0}}, {1, {-5, 0, 0}}})
            .bone(B::Head, {{0, {0, 0, 0}}, {0.35f, {20, 0, 0}}, {0.8f, {-10, 0, 0}}, {1, {0, 35, 0}}})
            .pair(B::LeftUpLeg, {{0, {0, 0, 0}}, {0.35f, {-50, 0, -5}}, {0.7f, {-20, 0, -10}}, {1, {-10, 0, -12}}})
            .pair(B::LeftLeg, {{0, {0, 0, 0}}, {0.35f, {90, 0, 0}}, {0.7f, {40, 0, 0}}, {1, {15, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.35f, {-30, 0, -20}}, {0.75f, {-20, 0, -70}}, {1, {-10, 0, -75}}})
            .pair(B::LeftForeArm, {{0, {-12, 0, 0}}, {0.35f, {-60, 0, 0}}, {1, {-20, 0, 0}}})
            .hips({{0, {0, 0, 0}}, {0.35f, {0, -0.4f, 0}}, {0.7f, {0, -0.82f, -0.4f}}, {1, {0, -0.86f, -0.45f}}});
        out.push_back(b.build());
    }
    {   // Pistol aimed with both hands, the shooters' "Aim".
        MotionBuilder b("aim", 1.5f, true);
        // An arm hangs at 0, so about -90 on x points it level forwards. The head's -8 on y
        // offsets most of the spine's 10 degree turn. The thighs are held separately for a split
        // stance, while holdPair sets both shins; the loop only sways by about a degree.
        b.bone(B::RightArm, {{0, {-88, -10, 5}}, {0.5f, {-89, -11, 5}}})
            .hold(B::RightForeArm, {-8, 0, 0})
            .hold(B::LeftArm, {-80, 35, -5}).hold(B::LeftForeArm, {-35, 0, 0})
            .bone(B::Spine, {{0, {4, 10, 0}}, {0.5f, {5, 10, 0}}})
            .hold(B::Head, {2, -8, 0})
            .hold(B::LeftUpLeg, {-12, 0, -8}).hold(B::RightUpLeg, {8, 0, 8})
            .holdPair(B::LeftLeg, {8, 0, 0});
        out.push_back(b.build());
    }
    {   // One shot: the aim kicked up by the recoil.
        MotionBuilder b("fire", 0.45f, false);
        // Arms and spine start and end on the first keys of "aim", so a shot can begin and finish
        // in that pose. The kick peaks at 0.12, only 0.05 s in, raising both arms by 15 to 17
        // degrees, and the remaining 0.4 s is recovery. Change the aiming pose in both motions.
        b.bone(B::RightArm, {{0, {-88, -10, 5}}, {0.12f, {-105, -10, 5}}, {1, {-88, -10, 5}}})
            .bone(B::RightForeArm, {{0, {-8, 0, 0}}, {0.12f, {-25, 0, 0}}, {1, {-8, 0, 0}}})
            .bone(B::LeftArm, {{0, {-80, 35, -5}}, {0.12f, {-95, 35, -5}}, {1, {-80, 35, -5}}})
            .hold(B::LeftForeArm, {-35, 0, 0})
            .bone(B::Spine, {{0, {4, 10, 0}}, {0.12f, {-3, 10, 0}}, {1, {4, 10, 0}}})
            .hold(B::LeftUpLeg, {-12, 0, -8}).hold(B::RightUpLeg, {8, 0, 8})
            .holdPair(B::LeftLeg, {8, 0, 0});
        out.push_back(b.build());
    }
    {   // A knife thrust, low and forward.
        MotionBuilder b("stab", 1.0f, false);
        guardLegs(b);
        // The arm draws back to 20 degrees at 0.3, then travels 95 degrees forward by 0.5 while
        // the elbow opens from -100 to -8. The spine turns the other way in the same 0.2 s, from
        // 20 to -15, which adds reach to the right hand.
        b.bone(B::RightArm, {{0, {-30, 0, 15}}, {0.3f, {20, 0, 20}}, {0.5f, {-75, 0, 5}}, {1, {-30, 0, 15}}})
            .bone(B::RightForeArm, {{0, {-80, 0, 0}}, {0.3f, {-100, 0, 0}}, {0.5f, {-8, 0, 0}}, {1, {-80, 0, 0}}})
            .hold(B::LeftArm, {-40, 0, -20}).hold(B::LeftForeArm, {-70, 0, 0})
            .bone(B::Spine, {{0, {10, 0, 0}}, {0.3f, {5, 20, 0}}, {0.5f, {25, -15, 0}}, {1, {10, 0, 0}}});
        out.push_back(b.build());
    }
    {   // Stabbed: doubles over clutching the belly, sinks to the knees, topples forward.
        MotionBuilder b("stabbed", 2.4f, false);
        // Two stages meet at phase 0.6 (1.44 s): until then the body sinks upright, with knees at
        // 110 degrees and hips 0.5 m down, and afterwards B::Hips pitches to 88. The mirrored y of
        // 30 and -30 brings both hands in to the belly.
        b.bone(B::Spine, {{0, {0, 0, 0}}, {0.2f, {40, 0, 0}}, {0.6f, {45, 0, 0}}, {1, {20, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.2f, {-45, 30, -5}}, {1, {-40, 30, -5}}})
            .pair(B::LeftForeArm, {{0, {-12, 0, 0}}, {0.2f, {-90, 0, 0}}, {1, {-80, 0, 0}}})
            .pair(B::LeftUpLeg, {{0, {0, 0, 0}}, {0.6f, {-5, 0, 0}}, {1, {-5, 0, -5}}})
            .pair(B::LeftLeg, {{0, {0, 0, 0}}, {0.6f, {110, 0, 0}}, {1, {20, 0, 0}}})
            .bone(B::Hips, {{0, {0, 0, 0}}, {0.6f, {5, 0, 0}}, {1, {88, 0, 0}}})
            .hips({{0, {0, 0, 0}}, {0.6f, {0, -0.5f, 0}}, {1, {0, -0.86f, 0.35f}}});
        out.push_back(b.build());
    }
    {   // Falling backwards off balance, arms flailing, landing flat.
        MotionBuilder b("fall", 1.4f, false);
        // The arm keys at 0.15, 0.3 and 0.45 swing x through -120, -60 and -140, which makes the
        // flailing; without a phase shift both arms do it together. The head bends forward 25
        // degrees against the backward tilt. B::Hips and the hips offset share their keys so that
        // the body reaches the ground as it gets level.
        b.bone(B::Hips, {{0, {0, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.7f, {-85, 0, 0}}, {1, {-90, 0, 0}}})
            .pair(B::LeftArm, {{0, {0, 0, -8}}, {0.15f, {-120, 0, -50}}, {0.3f, {-60, 0, -90}}, {0.45f, {-140, 0, -60}},
                               {0.8f, {-20, 0, -80}}, {1, {-10, 0, -85}}})
            .pair(B::LeftForeArm, {{0, {-12, 0, 0}}, {0.3f, {-50, 0, 0}}, {1, {-10, 0, 0}}})
            .pair(B::LeftUpLeg, {{0, {0, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.7f, {-30, 0, -5}}, {1, {-5, 0, -10}}})
            .pair(B::LeftLeg, {{0, {0, 0, 0}}, {0.3f, {30, 0, 0}}, {0.7f, {40, 0, 0}}, {1, {8, 0, 0}}})
            .bone(B::Head, {{0, {0, 0, 0}}, {0.3f, {25, 0, 0}}, {0.8f, {15, 0, 0}}, {1, {0, -20, 0}}})
            .hips({{0, {0, 0, 0}}, {0.3f, {0, -0.15f, -0.2f}}, {0.7f, {0, -0.8f, -0.6f}}, {1, {0, -0.86f, -0.65f}}});
        out.push_back(b.build());
    }
}

}  // namespace zn
