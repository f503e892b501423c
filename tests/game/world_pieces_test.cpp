// Set pieces on small stages where the fault shows: prop hits and hammer swings, a lamp
// with a player of two colliders (and its hum), a broken lamp that hums only while lit, zone actions by tag, actors falling and being stabbed,
// the pose copy, the HUD snap, the typewriter and a one-point restarting route.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/CharacterHealth.h"
#include "game/frontend/AutoType.h"
#include "game/world/FollowList.h"
#include "game/world/PlayAnimationScript.h"
#include "game/world/PropHealth.h"
#include "game/world/TriggerActionScript.h"
#include "game/world/setPosition.h"
#include "game/world/streetLight.h"
#include "game/world/wapas_T_pose.h"
#include "packages/character/ByName.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Puts single set pieces on small scenes written in JSON, drives them by moving bodies, calling
// methods or letting frames pass, and reads the result from the components. The physics system
// added in SetUp reports the contacts that the hammer, lamp, zone and route tests depend on.
// Bodies wait far off until moveTo brings them in and runs the frames in which the contact is
// reported. A default frame is 1/60 s; timed tests count their waits in such frames or pass a step
// of their own.
class WorldPiecesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->addSystem(std::make_unique<PhysicsSystem>());
    }
    // Passing true finds inactive objects as well, which the tests need because many read
    // activeSelf on something that has been switched off.
    Object* find(const std::string& name) { return scene().find(name, true); }
    // Moves a body and lets physics report the contacts.
    void moveTo(const std::string& name, Vec3 p) {
        find(name)->transform().setPosition(p);
        frames(3);
    }
};

// A kinematic body with a box, far from everything until moved.
std::string body(const std::string& name, const std::string& tag, bool trigger = false) {
    // Kinematic and without gravity, the body is neither pushed nor falls, so it stays where
    // moveTo puts it and contacts change only when a test moves it.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [50, 0, 50], "components": [
        {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "isTrigger": )" + (trigger ? "true" : "false") + R"(},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})";
}

// Health is compared with one before a hit is taken off, and a hit that doesn't break the prop
// costs 2.5. From 10 it goes to 7.5, 5, 2.5 and 0, and the fifth hit breaks it; 3.5 drops to
// exactly 1, so the second does; 1.01 is still above one, falls to -1.49 and breaks on the second.
TEST_F(WorldPiecesTest, APropBreaksOnTheFirstHitThatFindsItAtOneOrLess) {
    struct Case {
        float health;
        int breaksOnHit;
    } cases[] = {{10, 5}, {3.5f, 2}, {1, 1}, {0.5f, 1}, {1.01f, 2}};
    for (const Case& c : cases) {
        loadText(R"({"objects": [{"id": "gm", "name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Lamp"}, {"name": "Fuse", "components": [{"type": "PropHealth", "gameManager": "gm",
             "propHealth": )" + std::to_string(c.health) + R"(, "disabledObjects": ["Lamp"]}]}]})");
        auto* prop = find("Fuse")->getComponent<PropHealth>();
        for (int hit = 1; hit <= 6; ++hit) {
            const float before = prop->propHealth;
            prop->Ondamage();
            const bool broken = hit >= c.breaksOnHit;
            EXPECT_EQ(prop->isDestroyed, broken) << c.health << " hit " << hit;
            EXPECT_EQ(find("Lamp")->activeSelf(), !broken) << c.health << " hit " << hit;
            if (hit < c.breaksOnHit) EXPECT_FLOAT_EQ(prop->propHealth, before - 2.5f);
            else EXPECT_FLOAT_EQ(prop->propHealth, before) << "breaking takes no health";
        }
    }
}

TEST_F(WorldPiecesTest, OnlyASwungHammerHitsAProp) {
    loadText(R"({"objects": [{"id": "gm", "name": "GameManager", "components": [{"type": "GameManager", "player": "p"}]},
        {"name": "p", "tag": "Player", "components": [{"type": "CharacterHealth"}]},
        {"name": "Fuse", "tag": "FuseBox", "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
         {"type": "PropHealth", "gameManager": "gm", "propHealth": 10}]}, )" +
             body("Hammer", "Hammer", true) + "]}");
    frames(2);
    auto* prop = find("Fuse")->getComponent<PropHealth>();
    moveTo("Hammer", {0, 0, 0});
    EXPECT_FLOAT_EQ(prop->propHealth, 10) << "carried past, not swung";
    // The hammer is taken away first so that its return makes a new contact, this time during a
    // swing.
    moveTo("Hammer", {50, 0, 50});
    find("p")->getComponent<CharacterHealth>()->MeleeAttackStart();
    moveTo("Hammer", {0, 0, 0});
    // One hit of 2.5 from 10, though the hammer stays in the box for three frames.
    EXPECT_FLOAT_EQ(prop->propHealth, 7.5f);
}

// Feet and Head are two bodies with the Player tag, standing for one player with two colliders.
// The lamp has to take account of each one inside: an exit alone can't mean dark, as the step
// where Feet leaves and Head stays shows.
TEST_F(WorldPiecesTest, AStreetLampStaysLitUntilThePlayersLastColliderLeaves) {
    loadText(R"({"objects": [{"name": "Lamp", "components": [{"type": "Light", "enabled": false},
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
        {"type": "AudioSource", "clip": "lamp_hum", "loop": true, "playOnAwake": false, "spatialBlend": 1},
        {"type": "streetLight"}]}, )" +
             body("Feet", "Player") + ", " + body("Head", "Player") + ", " + body("Dog", "Untagged") + "]}");
    auto* light = find("Lamp")->getComponent<Light>();
    auto* hum = find("Lamp")->getComponent<AudioSource>();
    moveTo("Dog", {0, 0, 0});
    EXPECT_FALSE(light->enabled()) << "only the player lights it";
    EXPECT_FALSE(hum->isPlaying());
    moveTo("Feet", {0, 0, 0});
    moveTo("Head", {0, 1, 0});
    EXPECT_TRUE(light->enabled());
    EXPECT_TRUE(hum->isPlaying()) << "a lit lamp hums";
    moveTo("Feet", {50, 0, 50});
    EXPECT_TRUE(light->enabled()) << "part of the player is still under it";
    EXPECT_TRUE(hum->isPlaying());
    moveTo("Head", {50, 0, 40});
    EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(hum->isPlaying()) << "a dark lamp is quiet";
}

// The broken lamp's cycle: lit, a spark, dark twice for 0.2 s; it hums only while lit.
TEST_F(WorldPiecesTest, ABrokenLampHumsOnlyWhileLit) {
    loadText(R"({"objects": [{"template": "broken_lamp", "name": "Broken"}]})");
    Object* light = find("LampLight");
    ASSERT_NE(light, nullptr);
    auto* hum = light->getComponent<AudioSource>();
    ASSERT_NE(hum, nullptr);
    struct Moment {
        float at;  // seconds into the cycle
        bool lit;
    };
    float now = 0;
    for (const Moment m : {Moment{0.5f, true}, Moment{2.9f, true}, Moment{3.1f, false}, Moment{3.3f, true},
                           Moment{3.5f, false}, Moment{3.7f, true}, Moment{5.0f, true}}) {
        // Runs whole 0.02 s steps up to the next sample: from 0.5 to 2.9 s is 2.4 x 50 = 120
        // frames. The added 0.5 rounds to the nearest frame, since a float result just under a
        // whole number would otherwise lose one when cut to int.
        frames(int((m.at - now) * 50 + 0.5f), 0.02f);
        now = m.at;
        EXPECT_EQ(light->activeInHierarchy(), m.lit) << "at " << m.at << " s";
        EXPECT_EQ(hum->isPlaying(), m.lit) << "at " << m.at << " s";
    }
}

// The object and action lists are read in pairs by position: on entry A is disabled and B enabled,
// on exit A is enabled again, and the zone also switches itself off.
TEST_F(WorldPiecesTest, AZoneActsOnItsActivatorsAndRetiresOnExit) {
    loadText(R"({"objects": [{"id": "gm", "name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "A"}, {"name": "B", "active": false},
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
         {"type": "TriggerActionScript", "gameManager": "gm", "activatorTags": ["Player"],
          "triggerEnterActionObjects": ["A", "B"], "trtriggerEnterActionList": ["Disable", "Enable"],
          "triggerExitActionObjects": ["A"], "trtriggerExitActionList": ["Enable"], "disableOnTriggerExit": true}]}, )" +
             body("Thug", "Enemy") + ", " + body("Hero", "Player") + "]}");
    moveTo("Thug", {0, 0, 0});
    EXPECT_TRUE(find("A")->activeSelf()) << "an enemy is not an activator";
    moveTo("Hero", {0, 0, 0});
    EXPECT_FALSE(find("A")->activeSelf());
    EXPECT_TRUE(find("B")->activeSelf());
    // The thug is still inside, so the zone answers the activator's exit and doesn't wait until it
    // is empty.
    moveTo("Hero", {50, 0, 50});
    EXPECT_TRUE(find("A")->activeSelf());
    EXPECT_FALSE(find("Zone")->activeSelf());
    EXPECT_FLOAT_EQ(time().timeScale, 1) << "no panel, no freeze";
}

TEST_F(WorldPiecesTest, AnActorFallsAsARagdollAndIsStabbedOnTheNextFrame) {
    loadText(R"({"objects": [{"name": "Actor", "components": [{"type": "HumanoidRig"},
        {"type": "Animator", "controller": "actor"},
        {"type": "PlayAnimationScript", "isrigid": true, "stateName": "Cheer"}],
        "children": [{"name": "Limb", "components": [{"type": "BoxCollider", "isTrigger": true},
                                                      {"type": "Rigidbody", "isKinematic": true}]}]}]})");
    frames(1);
    Object* actor = find("Actor");
    auto* script = actor->getComponent<PlayAnimationScript>();
    auto* animator = actor->getComponent<Animator>();
    EXPECT_EQ(script->animator, animator);
    EXPECT_TRUE(animator->isCurrentState("Cheer")) << "the enable step plays its state";
    // False lets the body fall: the limb turns from a kinematic trigger into a solid, moving body,
    // and the animator goes off so that it doesn't keep posing the bones. True switches the
    // animator back on.
    script->Fall(false);
    EXPECT_FALSE(find("Limb")->getComponent<Collider>()->isTrigger);
    EXPECT_FALSE(find("Limb")->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(animator->enabled());
    script->Fall(true);
    EXPECT_TRUE(animator->enabled());
    // Even a delay of zero puts the stab off to the next frame, so a caller can't count on the
    // flag right after the call.
    script->Stab_Death(0);
    EXPECT_FALSE(animator->GetBool("stab"));
    frames(1);
    EXPECT_TRUE(animator->GetBool("stab"));
}

// A chain of `depth` bones under `parent`, child index `index` with `before` siblings first.
Object* chain(Scene& s, Object* parent, int before, int depth, Vec3 step) {
    for (int i = 0; i < before; ++i) s.createObject("pad", &parent->transform());
    Object* top = nullptr;
    Object* at = parent;
    for (int d = 0; d < depth; ++d) {
        at = s.createObject("bone", &at->transform());
        at->transform().localPosition = step;
        // Turns of 10, 20, 30 degrees down the chain give each level its own rotation, so a bone
        // matched with the wrong level would show.
        at->transform().setLocalEulerAngles(Vec3(0, 10.0f * float(d + 1), 0));
        if (!top) top = at;
    }
    return top;
}

// A skeleton laid out the way the pose copier expects, its hip as child `hipIndex`.
Object* skeleton(Scene& s, const std::string& name, int hipIndex, Vec3 step) {
    Object* root = s.createObject(name);
    for (int i = 0; i < hipIndex; ++i) s.createObject("pad", &root->transform());
    Object* hip = s.createObject("hip", &root->transform());
    chain(s, hip, 0, 3, step);                 // 0: left leg, upper leg to foot
    chain(s, hip, 0, 3, step);                 // 1: right leg
    Object* spine = chain(s, hip, 0, 3, step); // 2: spine, sp_1, sp_2
    // Two steps down from the first spine bone is the third, sp_2, which carries both shoulders:
    // the left at child 0, a pad in the neck's place at 1, the right at 2.
    Object* sp2 = spine->child(0)->child(0);
    chain(s, sp2, 0, 4, step);                 // 0: left shoulder to hand
    chain(s, sp2, 1, 4, step);                 // 2: right shoulder to hand, after the neck
    return root;
}

TEST_F(WorldPiecesTest, ThePoseCopyPutsEveryBoneWhereTheReferenceHasIt) {
    loadText(R"({"objects": [{"name": "Copier", "components": [{"type": "wapas_T_pose"}]}]})");
    Scene& live = scene();
    skeleton(live, "Reference", 1, Vec3(0.1f, 0.3f, 0));
    // The two skeletons differ in bone offsets and in position, so the copy has something to
    // change. Their hips sit at the child indexes where the copier looks for them, 1 for the
    // reference and 9 for the character.
    skeleton(live, "Character", 9, Vec3(0.25f, 0, 0.2f))->transform().setPosition(Vec3(4, 0, 0));
    auto* copier = find("Copier")->getComponent<wapas_T_pose>();
    copier->T_pose = find("Reference");
    copier->Char_pose = find("Character");
    copier->fillchar();
    for (const auto& b : wapas_T_pose::bones()) {
        Object* ref = copier->*b.reference;
        Object* ch = copier->*b.character;
        ASSERT_TRUE(ref && ch) << b.name;
        EXPECT_NE(ref, ch);
        // Rotations come after positions, so bones below a turned parent follow it; the
        // rotation and the scale always match.
        const Quat d = glm::inverse(ref->transform().rotation()) * ch->transform().rotation();
        // The w of the relative rotation is the cosine of half the angle between the two, so 1
        // means equal; the absolute value is taken because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(d.w), 1, 1e-4) << b.name;
        EXPECT_EQ(ch->transform().localScale, ref->transform().localScale) << b.name;
    }
    EXPECT_NEAR(glm::length(copier->_hip->transform().position() - copier->hip->transform().position()), 0, 1e-4)
        << "the hip has no copied parent to move it again";
    // A skeleton short of bones keeps those and warns; nothing breaks.
    copier->Char_pose = live.createObject("Stub");
    copier->fillchar();
    // The second call clears the hip found by the first, so the copier doesn't go on holding the
    // earlier character's bone.
    EXPECT_EQ(copier->_hip, nullptr);
}

TEST_F(WorldPiecesTest, AHudElementSnapsItsTopRightAgainAfterAQuarterSecond) {
    loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{"name": "Bar", "components": [{"type": "RectTransform", "offsetMax": [30, 40]}, {"type": "setPosition"}]}]}]})");
    frames(1);
    auto* r = find("Bar")->getComponent<RectTransform>();
    EXPECT_EQ(r->offsetMax, Vec2(0, 0));
    r->setOffsetMax(Vec2(12, 12));  // a layout pass of the first frames moving it
    // With the first frame this makes 11 frames, about 0.18 s, so the second snap is still to
    // come; six more give 17, about 0.28 s, past the quarter second.
    frames(10);
    EXPECT_EQ(r->offsetMax, Vec2(12, 12));
    frames(6);
    EXPECT_EQ(r->offsetMax, Vec2(0, 0));
}

TEST_F(WorldPiecesTest, TheTypewriterTypesWholeLettersByTheRealClockUnderAPause) {
    loadText(R"({"objects": [{"name": "Label", "components": [{"type": "Text"},
        {"type": "AutoType", "story": "h\u00e9llo"}]}]})");
    time().timeScale = 0;
    auto* text = find("Label")->getComponent<Text>();
    // A frame of no length still types the first letter; each further one takes 0.03 s of unscaled
    // time.
    frames(1, 0.0f);
    EXPECT_EQ(text->text, "h");
    // The accented letter takes two bytes in UTF-8, so typing byte by byte would show half a
    // letter at the first step.
    const char* expected[] = {"h\u00e9", "h\u00e9l", "h\u00e9ll", "h\u00e9llo"};
    for (const char* e : expected) {
        frames(1, 0.03f);
        EXPECT_EQ(text->text, e);
    }
    // Five letters are all there 5 x 0.03 s after the start, even at 20 frames a second.
    find("Label")->getComponent<AutoType>()->startSequence("PlayText", {Value("abcde")});
    // Three frames for five letters, so more than one letter must be typed in a frame to catch up:
    // 3 x 0.05 = 0.15 s = 5 x 0.03 s.
    frames(3, 0.05f);
    EXPECT_EQ(text->text, "abcde");
    time().timeScale = 1;
}

TEST_F(WorldPiecesTest, AOnePointRestartingRouteStaysOnItsOnlyPoint) {
    loadText(R"({"objects": [{"name": "Point", "tag": "target", "position": [0, 0, 3],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
        {"name": "Walker", "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
         {"type": "FollowList", "Targets": ["Point"], "_walkType": "RestartAgain", "speed": 3}]}]})");
    // The point's box starts at z = 2 and the walker covers 3 units a second, so 1.5 s is ample to
    // arrive and have the route pick its next target.
    frames(90);
    auto* route = find("Walker")->getComponent<FollowList>();
    EXPECT_EQ(route->currentTarget, 0) << "no second target to head for";
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

TEST_F(WorldPiecesTest, TheIntroCutsceneHandsOverAndOpensTheIntroPanelAfter4Point25Seconds) {
    loadText(R"({"objects": [
        {"id": "gm", "name": "GameManager", "components": [{"type": "GameManager", "player_Cam": "PlayerCam"}]},
        {"name": "UIController", "components": [{"type": "UIController", "gm": "gm", "Iscutscene": false,
                                                  "Tutorial_Intro_Panel": "Intro"}]},
        {"name": "Intro", "active": false, "components": [{"type": "RectTransform"}, {"type": "UiTween", "startOpen": false, "duration": 0.01}]},
        {"name": "PlayerCam", "active": false},
        {"name": "Set", "components": [{"type": "cutsceneNew", "cutscnCamera": "CutCam", "Cutscene": "Set",
                                        "lightmesh": "Glow"}],
         "children": [{"name": "Rig", "position": [3, 0, 0], "children": [{"name": "CutCam", "position": [0, 2, 0],
                        "components": [{"type": "Animator", "enabled": false}]}]},
                      {"name": "Glow"}]}]})");
    frames(1);
    Object* cam = find("CutCam");
    EXPECT_EQ(cam->parent(), nullptr) << "the camera leaves its rig";
    // The rig's (3, 0, 0) plus the camera's local (0, 2, 0): leaving the parent must keep the
    // world position, not the local one.
    EXPECT_EQ(cam->transform().position(), Vec3(3, 2, 0)) << "where it was";
    EXPECT_TRUE(cam->getComponent<Animator>()->enabled());
    EXPECT_EQ(find("Glow")->parent(), nullptr);
    frames(30);  // 0.5 s
    EXPECT_FALSE(find("Glow")->activeSelf());
    // 1 + 30 + 221 = 252 frames are 4.2 s, just short of 4.25 s, which is 255 frames; six more
    // reach 258 and pass it.
    frames(221);  // 4.2 s
    EXPECT_FALSE(find("Intro")->activeSelf());
    EXPECT_TRUE(find("Set")->activeSelf());
    frames(6);  // 4.3 s
    EXPECT_TRUE(find("Intro")->activeSelf()) << "the intro panel opens 4.25 s in";
    EXPECT_FALSE(find("Set")->activeSelf());
    EXPECT_TRUE(find("PlayerCam")->activeSelf());
    // The camera left the set on the first frame, so hiding the set doesn't hide it; it has to be
    // switched off by itself.
    EXPECT_FALSE(cam->activeSelf());
}

// Both characters have the same components and are moved to the same spot, so it is the name that
// makes the zone take one and leave the other.
TEST_F(WorldPiecesTest, TheParkingZoneTakesOnlyTheCousin) {
    loadText(R"({"objects": [{"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
        {"type": "Rotate_Axis", "y": 90, "changeRotation": true, "isNPCAlone": true}]},
        {"name": "Cousin Joe", "position": [50, 0, 50], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
         {"type": "Rigidbody", "useGravity": false}, {"type": "NPCScript", "levelFailIfKilled": true}]},
        {"name": "Stranger", "position": [50, 0, 40], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
         {"type": "Rigidbody", "useGravity": false}, {"type": "NPCScript", "levelFailIfKilled": true}]}]})");
    frames(1);
    moveTo("Stranger", {0, 0, 0});
    EXPECT_TRUE(byname::flag(find("Stranger")->getComponent("NPCScript"), "levelFailIfKilled"));
    EXPECT_FALSE(find("Stranger")->getComponent<Rigidbody>()->isKinematic);
    moveTo("Stranger", {50, 0, 40});
    moveTo("Cousin Joe", {0, 0, 0});
    Object* cousin = find("Cousin Joe");
    EXPECT_NEAR(cousin->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(cousin->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(byname::flag(cousin->getComponent("NPCScript"), "levelFailIfKilled")) << "its death no longer fails the level";
}

}  // namespace
}  // namespace zn::test
