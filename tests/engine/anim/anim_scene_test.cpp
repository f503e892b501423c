// Animator and HumanoidRig in a running headless scene: bones, poses, the shipped
// controllers, animation events reaching components, root motion and enable switches.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RigLooks.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Receives the animation events of the shipped controllers and records them in order.
class AnimEventProbe : public Component {
public:
    // Tests compare the whole list, so a repeated, missing or misplaced event fails as well as a
    // wrong one.
    std::vector<std::string> calls;
    // True between the opening and the closing melee event, which lets a test look at the hit
    // window in mid-swing.
    bool hitting = false;
    void SetMeleeHittingTrue() { hitting = true; calls.push_back("SetMeleeHittingTrue"); }
    void SetMeleeHittingFalse() { hitting = false; calls.push_back("SetMeleeHittingFalse"); }
    void CallGetHitFromAnimator() { calls.push_back("CallGetHitFromAnimator"); }
    void SetHittingTrue() { calls.push_back("SetHittingTrue"); }
    void Fire() { calls.push_back("Fire"); }
    static void describe(Type<AnimEventProbe>& t) {
        // Animation events name their method as text, so these names must match the calls in the
        // shipped controllers letter for letter.
        t.op("SetMeleeHittingTrue", &AnimEventProbe::SetMeleeHittingTrue)
            .op("SetMeleeHittingFalse", &AnimEventProbe::SetMeleeHittingFalse)
            .op("CallGetHitFromAnimator", &AnimEventProbe::CallGetHitFromAnimator)
            .op("SetHittingTrue", &AnimEventProbe::SetHittingTrue)
            .op("Fire", &AnimEventProbe::Fire);
    }
};
// Registers the type, so the scene text in character() can ask for it by name.
ZN_COMPONENT(AnimEventProbe)

class AnimatorSceneTest : public EngineTest {
protected:
    // Loads a scene with one object that has a rig, an animator and the probe. Both names are
    // pasted into the JSON unescaped, so they must be plain words. The scene owns the returned
    // object.
    Object* character(const std::string& controller, const std::string& look = "zanter1") {
        loadText(R"({"objects": [{"name": "Body", "position": [0, 0, 0], "components": [
            {"type": "HumanoidRig", "look": ")" + look + R"("},
            {"type": "Animator", "controller": ")" + controller + R"("},
            {"type": "AnimEventProbe"}]}]})");
        return scene().find("Body");
    }
    Animator* animator(Object* o) { return o->getComponent<Animator>(); }
    AnimEventProbe* probe(Object* o) { return o->getComponent<AnimEventProbe>(); }
    // Runs frames of 1/50 s until `seconds` of game time passed.
    void run(float seconds) { frames(int(seconds * 50 + 0.5f), 0.02f); }
};

TEST_F(AnimatorSceneTest, ShippedControllersLoad) {
    for (const char* name : {"player", "enemy", "npc", "actor"}) {
        // Without this a controller loaded by an earlier test could answer from the cache, and its
        // file would not be read here.
        clearControllerCache();
        EXPECT_NE(loadController(name), nullptr) << name;
    }
    std::string log;
    // The log is written into a local string, so the capture has to be switched off before that
    // string goes out of scope.
    logging::setCapture(&log);
    EXPECT_EQ(loadController("no_such_controller"), nullptr);
    logging::setCapture(nullptr);
    EXPECT_NE(log.find("no_such_controller"), std::string::npos);
}

TEST_F(AnimatorSceneTest, RigBuildsNamedBonesInSkeletonOrder) {
    Object* body = character("player");
    Object* hips = body->find("mixamorig:Hips");
    ASSERT_NE(hips, nullptr);
    // Children are checked by index, so a bone inserted between these siblings fails here even
    // when all the names still exist.
    EXPECT_EQ(hips->child(0)->name, "mixamorig:LeftUpLeg");
    EXPECT_EQ(hips->child(1)->name, "mixamorig:RightUpLeg");
    EXPECT_EQ(hips->child(2)->name, "mixamorig:Spine");
    Object* spine2 = hips->find("mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2");
    ASSERT_NE(spine2, nullptr);
    EXPECT_EQ(spine2->child(0)->name, "mixamorig:LeftShoulder");
    EXPECT_EQ(spine2->child(1)->name, "mixamorig:Neck");
    EXPECT_EQ(spine2->child(2)->name, "mixamorig:RightShoulder");
    for (const char* forearm : {"mixamorig:RightForeArm", "mixamorig:LeftForeArm"}) {
        Object* f = body->getComponent<HumanoidRig>()->bone(forearm);
        ASSERT_NE(f, nullptr) << forearm;
        // Swaps the seven letters of "ForeArm" for "Arm", so "mixamorig:RightForeArm" expects the
        // parent "mixamorig:RightArm".
        EXPECT_EQ(f->parent()->name, std::string(forearm).replace(std::string(forearm).find("ForeArm"), 7, "Arm"));
    }
    EXPECT_EQ(animator(body)->boundBoneCount(), kHumanBoneCount);
    // The head sits near the top of a 1.8 m figure, the right hand on the +x side.
    Vec3 head = body->getComponent<HumanoidRig>()->bone("mixamorig:Head")->transform().position();
    EXPECT_NEAR(head.y, 1.57f, 0.05f);
    EXPECT_GT(body->getComponent<HumanoidRig>()->bone("mixamorig:RightHand")->transform().position().x, 0.1f);
    // A look with a model wears one skinned body on the object, with no shapes on the bones.
    EXPECT_EQ(body->getComponent<HumanoidRig>()->bone("part:Head"), nullptr);
    // The renderer is looked up by name because a build may lack it; then only this block is
    // skipped and the bone checks above still count.
    if (TypeRegistry::get().find("SkinnedMeshRenderer")) {
        Component* skin = body->getComponent("SkinnedMeshRenderer");
        ASSERT_NE(skin, nullptr);
        // Here write() reads the field's present value out of the component and returns it; the
        // component is not changed.
        EXPECT_EQ(skin->type()->field("model")->write(*skin), Value("models/zanter1.glb"));
    }
}

TEST_F(AnimatorSceneTest, EveryLookHasItsModelAndSetLookSwapsIt) {
    if (!TypeRegistry::get().find("SkinnedMeshRenderer")) GTEST_SKIP() << "no renderer component in this build";
    for (const RigLook& l : rigLooks()) {
        Object* body = character("player", l.name);
        EXPECT_EQ(body->getComponent<HumanoidRig>()->modelPath(), "models/" + l.name + ".glb") << l.name;
    }
    Object* body = character("player", "zanter1");
    Component* skin = body->getComponent("SkinnedMeshRenderer");
    ASSERT_NE(skin, nullptr);
    // The skin pointer was taken before this call and is read after it, so the look must change
    // the model on the existing component, not replace the component.
    EXPECT_TRUE(body->getComponent<HumanoidRig>()->call("SetLook", {Value("zanter6")}));
    EXPECT_EQ(skin->type()->field("model")->write(*skin), Value("models/zanter6.glb"));
}

TEST_F(AnimatorSceneTest, ARigWithoutAModelIsDressedInShapesThatTakeTheLookColours) {
    if (!TypeRegistry::get().find("MeshRenderer")) GTEST_SKIP() << "no renderer component in this build";
    // Plain colours and no look: no model file, so parts on the bones.
    loadText(R"({"objects": [{"name": "Body", "components": [
        {"type": "HumanoidRig", "shirtColor": [1, 0, 0, 1]}, {"type": "Animator", "controller": "player"}]}]})");
    Object* body = scene().find("Body");
    // Shape parts are found through the same bone() lookup as the bones. A missing part is
    // reported and gives an empty value, so the comparison fails instead of the test reading
    // through null.
    auto colorOf = [&](const char* part) {
        Object* o = body->getComponent<HumanoidRig>()->bone(part);
        EXPECT_NE(o, nullptr) << part;
        if (!o) return Value();
        Component* r = o->getComponent("MeshRenderer");
        return r->type()->field("color")->write(*r);
    };
    // A colour field comes out as a list of four numbers, so the expected colour is put in the
    // same form.
    auto expect = [](const Color& c) { return Value(ValueList{c.r, c.g, c.b, c.a}); };
    EXPECT_EQ(body->getComponent("SkinnedMeshRenderer"), nullptr);
    EXPECT_EQ(colorOf("part:Chest"), expect(Color::rgb(1, 0, 0)));
    // A look named later recolours the parts.
    EXPECT_TRUE(body->getComponent<HumanoidRig>()->call("SetLook", {Value("zanter6")}));
    EXPECT_EQ(colorOf("part:Chest"), expect(findRigLook("zanter6")->shirt));
    EXPECT_EQ(colorOf("part:LeftThigh"), expect(findRigLook("zanter6")->pants));
    EXPECT_EQ(colorOf("part:Hair"), expect(findRigLook("zanter6")->hair));
}

TEST_F(AnimatorSceneTest, SpeedBlendsIdleIntoRunAndMovesTheLegs) {
    Object* body = character("player");
    Transform& leg = body->find("mixamorig:Hips/mixamorig:LeftUpLeg")->transform();
    animator(body)->SetFloat("Speed", 4.5f);
    float lo = 1e9f, hi = -1e9f;
    // 40 frames of 0.02 s make 0.8 s, longer than one 0.7 s run cycle, so both ends of the swing
    // are seen wherever the cycle starts.
    for (int i = 0; i < 40; ++i) {
        frames(1, 0.02f);
        float swing = (leg.localRotation * Vec3(0, -1, 0)).z;  // forward reach of the thigh
        lo = std::min(lo, swing);
        hi = std::max(hi, swing);
    }
    EXPECT_GT(hi, 0.55f);  // run swings the thigh well forward...
    EXPECT_LT(lo, -0.3f);  // ...and back
    EXPECT_EQ(animator(body)->currentStateName(), "Free Movement");
    // 0.7 s is the length of the run motion, so a speed of 4.5 has brought the blend all the way
    // to its run end.
    EXPECT_NEAR(animator(body)->stateMachine().stateLength(0), 0.7f, 1e-4f);
}

TEST_F(AnimatorSceneTest, MeleeEventsOpenAndCloseTheHitWindow) {
    Object* body = character("player");
    animator(body)->SetBool("Melee1", true);
    // 0.08 of 2.4 s is 0.192 s, so 0.3 s is enough to finish the fade and make the swing the
    // current state.
    run(0.3f);  // the fade takes 0.08 of the 2.4 s idle
    EXPECT_EQ(animator(body)->currentStateName(), "Melee1Anim");
    // The flag goes off in mid-swing, and the swing still plays to its end: the closing event
    // below arrives as usual.
    animator(body)->SetBool("Melee1", false);
    run(0.3f);  // about 0.6 s of a 1.4 s swing: the window is open
    EXPECT_TRUE(probe(body)->hitting);
    // Together with the 0.6 s before, this passes the end of the 1.4 s swing and leaves time for
    // the way back to Free Movement.
    run(1.2f);
    EXPECT_FALSE(probe(body)->hitting);
    EXPECT_EQ(probe(body)->calls, (std::vector<std::string>{"SetMeleeHittingTrue", "SetMeleeHittingFalse"}));
    EXPECT_EQ(animator(body)->currentStateName(), "Free Movement");
}

TEST_F(AnimatorSceneTest, KnockOutChainHoldsItsLastStateUntilTheFlagGoesOff) {
    Object* body = character("player");
    Animator* a = animator(body);
    // The knock-out is entered from the crouch, so the crouch has to be reached first.
    a->SetBool("Crouch", true);
    run(0.5f);
    EXPECT_EQ(a->currentStateName(), "Free Crouch");
    a->SetBool("KnockOut", true);
    run(0.5f);
    EXPECT_EQ(a->currentStateName(), "KnockOutAnim1");
    // Long enough to pass through the chain and then wait in its last state, which must not leave
    // while the flag is on.
    run(4.5f);
    EXPECT_EQ(a->currentStateName(), "KnockOutAnim3");
    // Both flags go off: the first releases the held state, the second makes standing, not
    // crouching, the place to return to.
    a->SetBool("KnockOut", false);
    a->SetBool("Crouch", false);
    run(0.5f);
    EXPECT_EQ(a->currentStateName(), "Free Movement");
}

TEST_F(AnimatorSceneTest, KnockOutVictimCallsItsHitOnceAndStaysDown) {
    Object* body = character("enemy", "thug");
    Animator* a = animator(body);
    a->Play("GetKnockOutAnim1");
    // Checked before a frame has run: Play switches at once, with no fade.
    EXPECT_EQ(a->currentStateName(), "GetKnockOutAnim1");
    // The event lies at 0.9 of 2.6 s, which is 2.34 s. This stops short of it at 2.2 s, and the
    // next run ends past it at 2.6 s.
    run(2.2f);
    EXPECT_TRUE(probe(body)->calls.empty());
    run(0.4f);  // 0.9 of the 2.6 s clip
    EXPECT_EQ(probe(body)->calls, std::vector<std::string>{"CallGetHitFromAnimator"});
    // Dying after the knock-out keeps the body where it fell.
    a->SetBool("Dead", true);
    // Death and a new hit are both asked for, and neither may pull the body out of the knock-out
    // state. The call count also stays at one over the next 3 s, so the clip does not start over.
    a->SetTrigger("GetHit");
    run(3);
    EXPECT_EQ(a->currentStateName(), "GetKnockOutAnim1");
    EXPECT_EQ(probe(body)->calls.size(), 1u);
    // Hips this low mean the body is lying down, so the pose is held as well as the state name.
    EXPECT_LT(body->find("mixamorig:Hips")->transform().position().y, 0.3f);
}

TEST_F(AnimatorSceneTest, CrossFadeLengthIsAFractionOfTheStateLeft) {
    Object* body = character("enemy", "gunman");
    Animator* a = animator(body);
    run(0.1f);
    // The length is a share of the state being left, not of the target: 0.3 of 2.4 s gives 0.72 s.
    a->CrossFade("GetCounterKnockOutAnim1", 0.3f);  // leaving idle, a 2.4 s state
    EXPECT_TRUE(a->isInTransition());
    EXPECT_NEAR(a->stateMachine().transitionDuration(), 0.72f, 1e-4f);
    // The state being left stays the current one until the fade is over, and 0.8 s is enough for
    // that.
    EXPECT_EQ(a->currentStateName(), "Free Movement");
    run(0.8f);
    EXPECT_EQ(a->currentStateName(), "GetCounterKnockOutAnim1");
    a->CrossFade("Alert", 0);
    EXPECT_EQ(a->currentStateName(), "Alert");
    EXPECT_FALSE(a->isInTransition());
}

TEST_F(AnimatorSceneTest, GunmanFireEventAndOpsByName) {
    Object* body = character("enemy", "gunman");
    Animator* a = animator(body);
    // These go through the operations registered by name, with arguments as values, instead of the
    // C++ methods.
    EXPECT_TRUE(a->call("SetBool", {Value("Aim"), Value(true)}));
    run(0.4f);
    EXPECT_EQ(a->currentStateName(), "Aim");
    EXPECT_TRUE(a->call("SetTrigger", {Value("Fire")}));
    // Half a second covers the whole shot: its event has fired once and the state is back at Aim.
    run(0.5f);
    EXPECT_EQ(probe(body)->calls, std::vector<std::string>{"Fire"});
    EXPECT_EQ(a->currentStateName(), "Aim");
    EXPECT_TRUE(a->call("Play", {Value("Sit")}));
    EXPECT_EQ(a->currentStateName(), "Sit");
}

TEST_F(AnimatorSceneTest, RootMotionAndEnabled) {
    Object* body = character("player");
    Animator* a = animator(body);
    a->SetFloat("Speed", 1.5f);
    run(1);
    // The speed parameter alone only moves the legs; the object stays where it is.
    EXPECT_NEAR(body->transform().position().z, 0, 1e-5f);  // off by default
    a->applyRootMotion = true;
    run(1);
    // Walking has a root speed of 1.5 units a second, so one second moves the object 1.5 along z.
    EXPECT_NEAR(body->transform().position().z, 1.5f, 0.05f);
    a->setEnabled(false);
    // Read after switching off, so the next second must add nothing to it, nor to the distance
    // walked.
    float t = a->normalizedTime();
    run(1);
    EXPECT_FLOAT_EQ(a->normalizedTime(), t);
    EXPECT_NEAR(body->transform().position().z, 1.5f, 0.05f);
}

TEST_F(AnimatorSceneTest, BrokenSetupsDoNotCrash) {
    std::string log;
    logging::setCapture(&log);
    // Three faults in one scene: a controller that does not exist, an animator with no rig to
    // move, and a rig with an impossible height and an unknown look.
    loadText(R"({"objects": [
        {"name": "NoController", "components": [{"type": "Animator", "controller": "missing_one"}]},
        {"name": "NoBones", "components": [{"type": "Animator", "controller": "actor"}]},
        {"name": "Tiny", "components": [{"type": "HumanoidRig", "height": -3, "look": "nobody"}]}]})");
    run(0.2f);
    logging::setCapture(nullptr);
    Animator* none = scene().find("NoController")->getComponent<Animator>();
    EXPECT_FALSE(none->hasController());
    EXPECT_EQ(none->currentStateName(), "");
    // With no controller there are no states or parameters; these calls only have to return.
    none->Play("Idle");
    none->SetBool("x", true);
    Animator* noBones = scene().find("NoBones")->getComponent<Animator>();
    EXPECT_EQ(noBones->currentStateName(), "Idle");
    EXPECT_GT(noBones->normalizedTime(), 0.0f);  // the state machine runs without a body
    // The bad height and look are reported in the log, yet the skeleton is still built.
    EXPECT_NE(scene().find("Tiny")->find("mixamorig:Hips"), nullptr);
    EXPECT_NE(log.find("missing_one"), std::string::npos);
    EXPECT_NE(log.find("nobody"), std::string::npos);
    EXPECT_NE(log.find("height"), std::string::npos);
}

TEST_F(AnimatorSceneTest, CopyOfABuiltRigKeepsOneSkeleton) {
    Object* body = character("player");
    // The copy arrives with the bones of the original already among its children, so its rig must
    // take those over instead of building a second set.
    Object* copy = scene().instantiate(*body, Vec3(3, 0, 0), Quat(1, 0, 0, 0));
    run(0.1f);
    int hips = 0;
    // Counts direct children only, since that is where a second skeleton would be attached.
    for (Transform* c : copy->transform().children()) hips += c->object().name == "mixamorig:Hips";
    EXPECT_EQ(hips, 1);
    EXPECT_EQ(copy->getComponent<Animator>()->boundBoneCount(), kHumanBoneCount);
}

}  // namespace
}  // namespace zn::test
