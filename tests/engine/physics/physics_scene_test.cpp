// Colliders and rigid bodies in a running headless engine: contacts reach components in
// the right order, deactivation ends trigger pairs silently, queries see solids only.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Sets up small scenes of boxes, balls and code-moved characters, steps the engine at 0.02 s and
// checks the contact messages, the transforms and the query results that come out. Probes on the
// objects append to one shared list, gContacts, in the order their messages arrive; runs() then
// picks out one receiver and folds repeats. SetUp empties the list, and tests empty it again
// between phases so that only later messages count. walker() makes a kinematic body that Mover
// shifts in FixedUpdate, while box() adds no Rigidbody.
std::vector<std::string> gContacts;

// Writes "object:Phase:other" for every contact message it receives.
class ContactProbe : public Component {
public:
    void OnTriggerEnter(Collider& c) override { note("Enter", c.object().name); }
    void OnTriggerStay(Collider& c) override { note("Stay", c.object().name); }
    void OnTriggerExit(Collider& c) override { note("Exit", c.object().name); }
    void OnCollisionEnter(const Collision& c) override {
        note("Hit", c.object->name);
        lastImpactSpeed = glm::length(c.relativeVelocity);
    }
    // Below zero means no collision yet, as a speed cannot be negative; the impact test relies on
    // this.
    float lastImpactSpeed = -1;

private:
    void note(const char* phase, const std::string& other) { gContacts.push_back(object().name + ":" + phase + ":" + other); }
};
ZN_COMPONENT(ContactProbe)

// Moves its object by a fixed velocity every physics step, as character code would.
class Mover : public Component {
public:
    // Units per physics step, not per second: 0.1 makes 5 units per second.
    Vec3 step{0};
    void FixedUpdate() override { transform().translate(step); }
};
ZN_COMPONENT(Mover)

// Keeps one phase per run: "a:Enter:b, a:Stay:b, a:Stay:b" -> "a:Enter:b, a:Stay:b".
std::vector<std::string> runs(const std::vector<std::string>& v, const std::string& prefix) {
    std::vector<std::string> out;
    // Other receivers are dropped before the comparison, so their messages in between do not break
    // a run. Only neighbours fold: Enter, Exit, Enter stays three entries.
    for (auto& s : v)
        if (s.rfind(prefix, 0) == 0 && (out.empty() || out.back() != s)) out.push_back(s);
    return out;
}

class PhysicsSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->addSystem(std::make_unique<PhysicsSystem>());
        gContacts.clear();
    }
    // A solid or trigger box with a probe. The size is the full edge length: 2 reaches 1 to either
    // side.
    Object* box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        Object* o = scene().createObject(name);
        o->transform().localPosition = pos;
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        o->addComponent<ContactProbe>();
        return o;
    }
    // A kinematic character moved by code, with a small solid body.
    Object* walker(const std::string& name, Vec3 pos, Vec3 stepPerFixed) {
        Object* o = scene().createObject(name);
        o->transform().localPosition = pos;
        o->addComponent<Rigidbody>()->isKinematic = true;
        o->addComponent<SphereCollider>()->radius = 0.3f;
        o->addComponent<ContactProbe>();
        o->addComponent<Mover>()->step = stepPerFixed;
        return o;
    }
    void steps(int n) { frames(n, 0.02f); }
};

// The walker goes from x -3 to 4. Its sphere of 0.3 touches the zone from x -1.3 to 1.3, so the 70
// steps hold the whole visit.
TEST_F(PhysicsSceneTest, TriggerSeesEnterStayExitAndTheVisitorSeesTheSame) {
    box("zone", {0, 0, 0}, {2, 2, 2}, true);
    walker("walker", {-3, 0, 0}, {0.1f, 0, 0});
    steps(70);
    EXPECT_EQ(runs(gContacts, "zone:"),
              (std::vector<std::string>{"zone:Enter:walker", "zone:Stay:walker", "zone:Exit:walker"}));
    EXPECT_EQ(runs(gContacts, "walker:"),
              (std::vector<std::string>{"walker:Enter:zone", "walker:Stay:zone", "walker:Exit:zone"}));
    // Stay every step while inside: 2.6 units at 0.1 per step.
    const auto stays = std::count(gContacts.begin(), gContacts.end(), "zone:Stay:walker");
    // 26 steps of touch, less the one that gives Enter, make about 25; three either way allow for
    // the edges.
    EXPECT_GE(stays, 22);
    EXPECT_LE(stays, 28);
}

// Each case has a way to leave and a way back. Leaving must end the pair with neither Exit nor
// Stay; coming back must count as a new visit.
TEST_F(PhysicsSceneTest, SwitchingOffInsideATriggerGivesNoExitToEitherSide) {
    struct Case {
        const char* what;
        std::function<void(Object& zone, Object& visitor)> leave;
        std::function<void(Object& zone, Object& visitor)> back;
    } cases[] = {
        {"visitor deactivated", [](Object&, Object& v) { v.SetActive(false); }, [](Object&, Object& v) { v.SetActive(true); }},
        {"zone deactivated", [](Object& z, Object&) { z.SetActive(false); }, [](Object& z, Object&) { z.SetActive(true); }},
        {"visitor collider disabled", [](Object&, Object& v) { v.getComponent<SphereCollider>()->setEnabled(false); },
         [](Object&, Object& v) { v.getComponent<SphereCollider>()->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
        Object* visitor = walker("walker", {0, 0, 0}, {0, 0, 0});
        steps(3);
        ASSERT_FALSE(gContacts.empty());
        gContacts.clear();
        c.leave(*zone, *visitor);
        steps(5);
        for (auto& s : gContacts) EXPECT_EQ(s.find("Exit"), std::string::npos) << s;
        for (auto& s : gContacts) EXPECT_EQ(s.find("Stay"), std::string::npos) << s;
        gContacts.clear();
        c.back(*zone, *visitor);
        // One step only: Enter must come at once, and a Stay would show up in the list as a second
        // entry.
        steps(1);
        EXPECT_EQ(runs(gContacts, "zone:"), (std::vector<std::string>{"zone:Enter:walker"})) << "a fresh pair";
        // Both are switched off because the next case builds a pair with the same names in the
        // same place, whose messages would mix with theirs.
        zone->SetActive(false);
        visitor->SetActive(false);
        gContacts.clear();
    }
}

TEST_F(PhysicsSceneTest, DestroyedVisitorCausesNoExit) {
    box("zone", {0, 0, 0}, {2, 2, 2}, true);
    Object* v = walker("walker", {0, 0, 0}, {0, 0, 0});
    steps(3);
    gContacts.clear();
    destroy(v);  // gone at the end of the frame
    steps(5);
    // Stay is not ruled out here, since the visitor still lives until its frame ends. The two
    // steps after the clear must be silent.
    for (auto& e : gContacts) EXPECT_EQ(e.find("Exit"), std::string::npos) << e;
    gContacts.clear();
    steps(2);
    EXPECT_TRUE(gContacts.empty());
}

TEST_F(PhysicsSceneTest, TriggerOnAChildOfAMovingCharacterTravelsWithIt) {
    box("crate", {5, 0, 0}, {1, 1, 1});
    Object* character = walker("character", {0, 0, 0}, {0.1f, 0, 0});
    Object* hand = scene().createObject("hand", &character->transform());
    hand->transform().localPosition = {0, 0, 0};
    auto* volume = hand->addComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.2f;
    hand->addComponent<ContactProbe>();
    // The crate's near face is at 4.5, so the volume of 0.2 touches it when the character is at
    // 4.3, about step 43. After 60 steps the character is at 6.
    steps(60);
    auto handRuns = runs(gContacts, "hand:");
    ASSERT_FALSE(handRuns.empty());
    EXPECT_EQ(handRuns[0], "hand:Enter:crate");
    // The character's body also hears its child's volume, as it carries it.
    EXPECT_NE(std::find(gContacts.begin(), gContacts.end(), "character:Enter:crate"), gContacts.end());
    // The hand has no Rigidbody of its own, so the one above it in the hierarchy is its body.
    EXPECT_EQ(volume->attachedRigidbody(), character->getComponent<Rigidbody>());
}

TEST_F(PhysicsSceneTest, CollisionEnterReportsTheImpactSpeed) {
    struct Case {
        float speed;
        bool above;  // above 1 unit per second
    } cases[] = {{0.5f, false}, {2.0f, true}, {6.0f, true}};
    // Earlier pairs stay in the scene, so the next is built 20 units further along.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Object* enemy = scene().createObject("enemy");
        enemy->transform().localPosition = {x, 0.9f, 0};
        enemy->addComponent<Rigidbody>()->isKinematic = true;
        auto* capsule = enemy->addComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        auto* probe = enemy->addComponent<ContactProbe>();
        Object* car = scene().createObject("car");
        // The car is 4 long, so its front starts at z -0.5, 0.2 short of the capsule's side at
        // -0.3.
        car->transform().localPosition = {x, 0.9f, -2.5f};
        auto* rb = car->addComponent<Rigidbody>();
        // There is no ground here; without gravity the car keeps its height and its speed until it
        // hits.
        rb->useGravity = false;
        rb->mass = 1000;
        car->addComponent<BoxCollider>()->size = {1.8f, 1.2f, 4};
        car->addComponent<ContactProbe>();
        rb->setVelocity({0, 0, c.speed});
        // Time to cover 3 units plus 20 steps to spare: about 320 steps at speed 0.5, 45 at 6.
        steps(int(3.0f / c.speed / 0.02f) + 20);
        ASSERT_GE(probe->lastImpactSpeed, 0) << "the car reached the enemy";
        EXPECT_NEAR(probe->lastImpactSpeed, c.speed, 0.05f);
        EXPECT_EQ(probe->lastImpactSpeed > 1.0f, c.above);
        EXPECT_EQ(std::count(gContacts.begin(), gContacts.end(), "enemy:Hit:car"), 1);
        EXPECT_EQ(std::count(gContacts.begin(), gContacts.end(), "car:Hit:enemy"), 1);
        gContacts.clear();
        x += 20;
    }
}

TEST_F(PhysicsSceneTest, DynamicBodiesWriteTheirTransformsAndKinematicOnesFollowTheirs) {
    box("ground", {0, -0.5f, 0}, {40, 1, 40});
    Object* ball = scene().createObject("ball");
    ball->transform().localPosition = {0, 5, 0};
    ball->addComponent<Rigidbody>();
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // Code moves a dynamic body: it is taken up at the next step.
    ball->transform().setPosition({10, 3, 0});
    steps(1);
    EXPECT_NEAR(ball->transform().position().x, 10, 1e-3f);
    // One step both takes up the new place and falls a little from it, so y must already be below
    // 3.
    EXPECT_LT(ball->transform().position().y, 3.0f);
    // Kinematic: stays where the transform says, whatever gravity does.
    auto* rb = ball->getComponent<Rigidbody>();
    rb->isKinematic = true;
    ball->transform().setPosition({-5, 4, 0});
    steps(50);
    // Exact: the simulation may not write to a kinematic body's transform.
    EXPECT_EQ(ball->transform().position(), Vec3(-5, 4, 0));
    rb->isKinematic = false;
    steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->transform().position().x, -5, 0.05f);
}

// Bodies asleep are not written back each step; their transforms must still say where
// they rest: on their own, when code moves them, and below a body that moves.
TEST_F(PhysicsSceneTest, SleepingBodiesKeepTheirRestingPoseInTheirTransforms) {
    box("ground", {0, -0.5f, 0}, {60, 1, 60});
    Object* crate = scene().createObject("crate");
    crate->transform().localPosition = {0, 0.6f, 0};
    auto* rb = crate->addComponent<Rigidbody>();
    crate->addComponent<BoxCollider>()->size = {1, 1, 1};
    // A resting crate hung below a falling ball: the ball moves, the crate stays put.
    Object* ball = scene().createObject("ball");
    ball->transform().localPosition = {10, 0.6f, 0};
    ball->addComponent<Rigidbody>();
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    Object* hung = scene().createObject("hung", &ball->transform());
    // setPosition takes a world position: 4 units beside the parent at x 10.
    hung->transform().setPosition({14, 0.5f, 0});
    auto* hungBody = hung->addComponent<Rigidbody>();
    hung->addComponent<BoxCollider>()->size = {1, 1, 1};
    steps(300);
    ASSERT_TRUE(rb->isSleeping());
    ASSERT_TRUE(hungBody->isSleeping());
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    const Vec3 hungAt = hung->transform().position();
    // The parent's transform now moves while the child's body sleeps, so the child's local offset
    // has to change for it to stay in place in the world.
    ball->getComponent<Rigidbody>()->setVelocity({0, 0, 3});
    steps(30);
    EXPECT_GT(ball->transform().position().z, 0.5f) << "the parent rolled away";
    EXPECT_LT(distance(hung->transform().position(), hungAt), 0.01f) << "its sleeping child stayed where it rests";
    // Code moves the sleeping crate: it wakes, falls from there and rests again.
    crate->transform().setPosition({-5, 2, 0});
    steps(1);
    EXPECT_FALSE(rb->isSleeping());
    steps(300);
    EXPECT_NEAR(crate->transform().position().x, -5, 0.05f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsSceneTest, ChildCollidersFormOneBodyWithTheirRigidBody) {
    box("ground", {0, -0.5f, 0}, {40, 1, 40});
    Object* car = scene().createObject("car");
    car->transform().localPosition = {0, 2, 0};
    Object* cabin = scene().createObject("cabin", &car->transform());
    cabin->transform().localPosition = {0, 0.75f, 0};
    cabin->addComponent<BoxCollider>()->size = {1.5f, 0.5f, 2};
    car->addComponent<BoxCollider>()->size = {2, 1, 4};
    // The Rigidbody comes last, so it has to take in colliders that are already there.
    car->addComponent<Rigidbody>()->mass = 800;
    steps(100);
    // The car rests on its own box, which is 1 high. The cabin's centre is then at 0.5 + 0.75 =
    // 1.25 and its top, which the ray meets, at 1.5.
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cabin->transform().position().y, 1.25f, 0.05f) << "the child rides on the body";
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast({0, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.object, cabin);
    EXPECT_EQ(hit.rigidbody, car->getComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.5f, 0.06f);
}

TEST_F(PhysicsSceneTest, QueriesSkipTriggersAndIgnoredLayersAndHitTheFirstSolid) {
    box("vision", {0, 1, 2}, {2, 2, 1}, true);
    Object* hidden = box("hidden", {0, 1, 4}, {2, 2, 0.2f});
    hidden->layer = layerFromName("Ignore Raycast");
    box("wall", {0, 1, 6}, {2, 2, 0.2f});
    box("far", {0, 1, 9}, {2, 2, 0.2f});
    RaycastHit hit;
    // Without a mask the ray passes the trigger and the ignored layer. The wall's near face is at
    // 6 - 0.1 = 5.9.
    ASSERT_TRUE(physics::raycast({0, 1, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.object->name, "wall");
    EXPECT_NEAR(hit.distance, 5.9f, 1e-3f);
    ASSERT_TRUE(physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, physics::kInfinity, ~0u));
    EXPECT_EQ(hit.object->name, "hidden") << "an explicit mask may include every layer";
    ASSERT_TRUE(physics::linecast({0, 1, 0}, {0, 1, 20}, &hit));
    EXPECT_EQ(hit.object->name, "wall");
    EXPECT_FALSE(physics::linecast({0, 1, 0}, {0, 1, 5.5f}, &hit)) << "ends before the wall";
    // Reaches from z 5.5 to 6.5, so only the wall is in range.
    auto near = physics::overlapSphere({0, 1, 6}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->object().name, "wall");
}

TEST_F(PhysicsSceneTest, SphereCastOfATenthHitsAThinPoleTheRayMisses) {
    // The pole spans x 0.07 to 0.17: a ray along x 0 passes it by 0.07, a sphere of 0.1 does not.
    // Its front is at z 29.95, out of reach for 25.
    box("pole", {0.12f, 1, 30}, {0.1f, 2, 0.1f});
    RaycastHit hit;
    EXPECT_FALSE(physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, 100));
    ASSERT_TRUE(physics::sphereCast({0, 1, 0}, 0.1f, {0, 0, 1}, &hit, 100));
    EXPECT_EQ(hit.object->name, "pole");
    EXPECT_FALSE(physics::sphereCast({0, 1, 0}, 0.1f, {0, 0, 1}, &hit, 25)) << "beyond reach";
}

TEST_F(PhysicsSceneTest, BadSizesAreLoggedAndStillCollide) {
    std::string log;
    logging::setCapture(&log);
    Object* o = scene().createObject("broken");
    auto* c = o->addComponent<BoxCollider>();
    c->size = {-2, 1, 2};
    // The size was changed after the collider was added, so it is switched off and on.
    c->setEnabled(false);
    c->setEnabled(true);  // the check runs when the collider goes live
    logging::setCapture(nullptr);
    EXPECT_NE(log.find("BoxCollider on \"broken\""), std::string::npos) << log;
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast({0, 5, 0}, {0, -1, 0}, &hit));
    // The height of 1 was valid and is kept, so the top is at 0.5.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(PhysicsSceneTest, SameSeedSameRun) {
    auto run = [this] {
        // An empty scene, so that nothing from the first run is left for the second.
        loadText(R"({"objects": []})");
        box("ground", {0, -0.5f, 0}, {40, 1, 40});
        std::vector<Object*> crates;
        for (int i = 0; i < 20; ++i) {
            Object* o = scene().createObject("crate");
            // Crates are 0.8 apart in height and 0.6 high, so none overlap at the start; the
            // sideways pattern repeats after 12.
            o->transform().localPosition = {float(i % 4) * 0.3f, 1 + i * 0.8f, float(i % 3) * 0.2f};
            o->addComponent<Rigidbody>();
            o->addComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
            crates.push_back(o);
        }
        steps(120);
        std::vector<float> out;
        for (Object* o : crates) {
            Vec3 p = o->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Compared exactly, without a tolerance: the smallest difference in order or rounding would
    // fail.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace zn::test
