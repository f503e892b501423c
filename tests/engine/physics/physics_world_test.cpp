// The Bullet wrapper on its own: bodies, trigger bookkeeping, contacts, casts, joints,
// vehicles. Scene-level behaviour is tested through components elsewhere.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/PhysicsWorld.h"

namespace zn {
namespace {

// Drives PhysicsWorld directly, without scene or components: a body is described, added and
// stepped at a fixed 0.02 s, and then events, poses and query results are read back. The fixture's
// add() builds bodies of one part and returns the handle that later calls take. Trigger events and
// contact begins tell of the last step only, so tests that follow them over time read them after
// every step. Owners and layers are plain addresses into the fixture's arrays; owners come back in
// hits and are compared by address.
constexpr float kDt = 0.02f;

// Takes half extents: {1, 1, 1} is a cube with edges of 2.
Shape box(Vec3 half, Vec3 center = Vec3(0)) {
    Shape s;
    s.type = ShapeType::Box;
    s.halfExtents = half;
    s.center = center;
    return s;
}
Shape sphere(float r) {
    Shape s;
    s.type = ShapeType::Sphere;
    s.radius = r;
    return s;
}

struct WorldFixture : ::testing::Test {
    PhysicsWorld world;
    int layers[4] = {0, 0, 0, 0};  // stand-ins for object layers
    int tags[8] = {};              // distinct addresses used as part owners

    // Adds a body of one part. The owner comes back as user in query hits; the layer is passed by
    // address, so a test can change the value after the body is made. mobile marks a trigger that
    // will be moved.
    BodyId add(BodyKind kind, Shape shape, Vec3 pos, void* owner = nullptr, const int* layer = nullptr, bool mobile = false) {
        BodyDesc d;
        d.kind = kind;
        d.parts.push_back({shape, {}, owner, layer});
        d.position = pos;
        d.mobile = mobile;
        return world.addBody(d);
    }
    // Its top is at y 0, so a body comes to rest with its centre at half its own height.
    BodyId ground() { return add(BodyKind::Static, box({50, 0.5f, 50}), {0, -0.5f, 0}); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    // Gathers the phases one trigger reports, with repeats folded, so a full visit gives Enter,
    // Stay, Exit. It suits one visitor at a time: events of two could alternate in the list.
    std::vector<TriggerPhase> phasesFor(BodyId trigger, int stepsToRun) {
        std::vector<TriggerPhase> out;
        for (int i = 0; i < stepsToRun; ++i) {
            world.step(kDt);
            for (auto& e : world.triggerEvents())
                if (e.trigger == trigger) {
                    if (out.empty() || out.back() != e.phase) out.push_back(e.phase);
                }
        }
        return out;
    }
};

TEST_F(WorldFixture, TriggerReportsEnterThenStayThenExitAsABodyPassesThrough) {
    world.setGravity({0, 0, 0});
    BodyId zone = add(BodyKind::Trigger, box({1, 1, 1}), {0, 0, 0});
    BodyId ball = add(BodyKind::Dynamic, sphere(0.25f), {-3, 0, 0});
    world.setVelocity(ball, {5, 0, 0});
    // 0.1 units per step take the ball from x -3 to 7; it touches the zone between -1.25 and 1.25.
    auto phases = phasesFor(zone, 100);
    ASSERT_EQ(phases, (std::vector<TriggerPhase>{TriggerPhase::Enter, TriggerPhase::Stay, TriggerPhase::Exit}));
}

TEST_F(WorldFixture, EnterComesOnceAndStayEveryStepWhileInside) {
    world.setGravity({0, 0, 0});
    BodyId zone = add(BodyKind::Trigger, box({1, 1, 1}), {0, 0, 0});
    add(BodyKind::Dynamic, sphere(0.25f), {0, 0, 0});
    int enters = 0, stays = 0;
    for (int i = 0; i < 10; ++i) {
        world.step(kDt);
        for (auto& e : world.triggerEvents()) {
            ASSERT_EQ(e.trigger, zone);
            enters += e.phase == TriggerPhase::Enter;
            stays += e.phase == TriggerPhase::Stay;
        }
    }
    EXPECT_EQ(enters, 1);
    // Ten steps: the first gives Enter in place of Stay, the other nine give Stay.
    EXPECT_EQ(stays, 9);
}

TEST_F(WorldFixture, RemovingABodyInsideATriggerEndsThePairWithoutExit) {
    world.setGravity({0, 0, 0});
    BodyId zone = add(BodyKind::Trigger, box({1, 1, 1}), {0, 0, 0});
    BodyId ball = add(BodyKind::Dynamic, sphere(0.25f), {0, 0, 0});
    steps(3);
    world.removeBody(ball);
    for (int i = 0; i < 5; ++i) {
        world.step(kDt);
        // The list stays empty, so removal gives neither an Exit nor one last Stay.
        EXPECT_TRUE(world.triggerEvents().empty());
    }
    // A new body in the same place enters afresh.
    add(BodyKind::Dynamic, sphere(0.25f), {0, 0, 0});
    world.step(kDt);
    ASSERT_EQ(world.triggerEvents().size(), 1u);
    EXPECT_EQ(world.triggerEvents()[0].phase, TriggerPhase::Enter);
    EXPECT_EQ(world.triggerEvents()[0].trigger, zone);
}

// Both volumes reach from y -1 to 1 and so overlap the ground, whose top is at 0. They differ only
// in mobile and in x.
TEST_F(WorldFixture, StillTriggersIgnoreStaticSceneryButMovingOnesDoNot) {
    ground();
    BodyId still = add(BodyKind::Trigger, box({1, 1, 1}), {0, 0, 0});
    BodyId carried = add(BodyKind::Trigger, box({1, 1, 1}), {5, 0, 0}, nullptr, nullptr, true);
    steps(2);
    bool stillSaw = false, carriedSaw = false;
    for (auto& e : world.triggerEvents()) {
        stillSaw |= e.trigger == still;
        carriedSaw |= e.trigger == carried;
    }
    EXPECT_FALSE(stillSaw);
    EXPECT_TRUE(carriedSaw);
}

TEST_F(WorldFixture, ATriggerMovedByPoseFollowsItsCarrier) {
    world.setGravity({0, 0, 0});
    add(BodyKind::Kinematic, box({0.5f, 0.5f, 0.5f}), {10, 0, 0});
    BodyId zone = add(BodyKind::Trigger, box({0.5f, 0.5f, 0.5f}), {0, 0, 0}, nullptr, nullptr, true);
    steps(2);
    EXPECT_TRUE(world.triggerEvents().empty());
    // The jump puts the volume onto the body; the next step must find the pair without any
    // movement in between.
    world.setPose(zone, {10, 0, 0}, Quat(1, 0, 0, 0));
    world.step(kDt);
    ASSERT_EQ(world.triggerEvents().size(), 1u);
    EXPECT_EQ(world.triggerEvents()[0].phase, TriggerPhase::Enter);
}

TEST_F(WorldFixture, RaycastSkipsTriggersAndReturnsTheFirstSolidHit) {
    add(BodyKind::Trigger, box({1, 1, 1}), {0, 0, 2}, &tags[0]);
    add(BodyKind::Static, box({1, 1, 0.1f}), {0, 0, 5}, &tags[1]);
    add(BodyKind::Static, box({1, 1, 0.1f}), {0, 0, 8}, &tags[2]);
    world.step(kDt);
    PhysicsHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, ~0u, &hit));
    EXPECT_EQ(hit.user, &tags[1]);
    // The wall's near face: 5 - 0.1. The normal points back towards the ray.
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.0f, ~0u, &hit)) << "too short to reach the wall";
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}, 100, ~0u, &hit));
}

TEST_F(WorldFixture, RaycastLeavesOutLayersNotInTheMask) {
    layers[1] = 2;  // "Ignore Raycast"
    add(BodyKind::Static, box({1, 1, 0.1f}), {0, 0, 5}, &tags[1], &layers[1]);
    add(BodyKind::Static, box({1, 1, 0.1f}), {0, 0, 8}, &tags[2], &layers[0]);
    PhysicsHit hit;
    // Bit 2 is cleared, so the nearer wall, on layer 2, is passed and the one behind it is hit.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 2), &hit));
    EXPECT_EQ(hit.user, &tags[2]);
    // The layer is read when the query runs, not when the body was made.
    layers[1] = 0;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 2), &hit));
    EXPECT_EQ(hit.user, &tags[1]);
}

TEST_F(WorldFixture, RaycastNamesThePartOfACompoundBody) {
    BodyDesc d;
    d.kind = BodyKind::Dynamic;
    d.useGravity = false;
    d.parts.push_back({box({0.5f, 0.5f, 0.5f}, {-2, 0, 0}), {}, &tags[3], nullptr});
    d.parts.push_back({box({0.5f, 0.5f, 0.5f}, {2, 0, 0}), {}, &tags[4], nullptr});
    d.position = {0, 0, 5};
    world.addBody(d);
    PhysicsHit hit;
    ASSERT_TRUE(world.raycast({2, 0, 0}, {0, 0, 1}, 100, ~0u, &hit));
    EXPECT_EQ(hit.user, &tags[4]);
    // part is the index in the order the parts were pushed, so the box at x 2 is 1.
    EXPECT_EQ(hit.part, 1);
    ASSERT_TRUE(world.raycast({-2, 0, 0}, {0, 0, 1}, 100, ~0u, &hit));
    EXPECT_EQ(hit.user, &tags[3]);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, ~0u, &hit)) << "the gap between the parts";
}

// Boxes get their own exact ray test; other shapes (a compound here) go through Bullet's
// general convex cast. Both must see the same box the same way.
TEST_F(WorldFixture, DirectRayBoxTestAgreesWithBulletsGeneralCast) {
    const Quat turn = glm::angleAxis(0.6f, glm::normalize(Vec3(0.3f, 1, 0.2f)));
    const Vec3 half{1.0f, 0.5f, 2.0f};
    const Vec3 at{0, 1, 10};
    // A second world, so that the two boxes can stand in the same place without one hiding the
    // other.
    PhysicsWorld general;
    BodyDesc d;  // the same box, as the only part of a compound (centre 1 mm off the origin)
    d.parts.push_back({box(half, {0.001f, 0, 0}), {}, &tags[2], nullptr});
    // The body is set back by the rotated millimetre, so its box ends up centred on at, like the
    // plain one: at - turn * c + turn * c.
    d.position = at - turn * Vec3(0.001f, 0, 0);
    d.rotation = turn;
    general.addBody(d);
    BodyDesc b;
    b.parts.push_back({box(half), {}, &tags[1], nullptr});
    b.position = at;
    b.rotation = turn;
    world.addBody(b);
    struct Case {
        Vec3 origin, direction;
        float reach;
    };
    // Several directions are not of unit length, so both paths must also treat length and reach
    // alike.
    const Case cases[] = {
        {{0, 1, 0}, {0, 0, 1}, 100},          // straight at it
        {{0, 1, 0}, {0, 0, 1}, 5},            // too short
        {{-6, 1.2f, 10}, {1, 0, 0}, 100},     // from the side
        {{0, 9, 10}, {0, -1, 0}, 100},        // from above
        {{0.3f, 1.1f, 9.8f}, {0, 0, 1}, 100},  // from inside: no hit, as for every convex shape
        {{0, 1, 10}, {0.2f, 0.1f, 1}, 100},   // from the centre
        {{3, 1, 0}, {0, 0, 1}, 100},          // passes beside it
        {{1.6f, 1, 0}, {0, 0, 1}, 100},       // grazes a corner region
        {{-3, 0, 3}, {0.3f, 0.1f, 0.7f}, 100},
        {{4, 3, 14}, {-0.5f, -0.2f, -0.4f}, 100},
        {{0, 1, 30}, {0, 0, -1}, 100},        // from behind
    };
    for (const Case& c : cases) {
        PhysicsHit direct, viaBullet;
        const bool a = world.raycast(c.origin, c.direction, c.reach, ~0u, &direct);
        const bool g = general.raycast(c.origin, c.direction, c.reach, ~0u, &viaBullet);
        ASSERT_EQ(a, g) << "ray from " << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        if (!a) continue;
        // Bullet's iterative cast stops within a few millimetres of the surface.
        EXPECT_NEAR(direct.distance, viaBullet.distance, 5e-3f);
        EXPECT_NEAR(glm::length(direct.point - viaBullet.point), 0, 5e-3f);
        // Within about 2.6 degrees of each other.
        EXPECT_GT(glm::dot(direct.normal, viaBullet.normal), 0.999f);
        EXPECT_EQ(direct.user, &tags[1]);
    }
}

TEST_F(WorldFixture, RaycastBatchAnswersEachRayAsASingleCastWould) {
    add(BodyKind::Static, box({1, 1, 0.1f}), {0, 0, 5}, &tags[1]);
    add(BodyKind::Static, sphere(0.5f), {3, 0, 6}, &tags[2]);
    add(BodyKind::Trigger, box({1, 1, 1}), {-3, 0, 4}, &tags[3]);
    // The first two rays hit. The others miss in four ways: only a trigger ahead, a reach of 2
    // where the wall is at 4.9, no direction, and an empty layer mask.
    const RayQuery rays[] = {{{0, 0, 0}, {0, 0, 1}, 100, ~0u},  {{3, 0, 0}, {0, 0, 1}, 100, ~0u},
                             {{-3, 0, 0}, {0, 0, 1}, 100, ~0u}, {{0, 0, 0}, {0, 0, 1}, 2, ~0u},
                             {{0, 0, 0}, {0, 0, 0}, 100, ~0u},  {{0, 0, 0}, {0, 0, 1}, 100, 0u}};
    PhysicsHit hits[std::size(rays)];
    EXPECT_EQ(world.raycastBatch(rays, hits), 2);
    for (size_t i = 0; i < std::size(rays); ++i) {
        PhysicsHit one;
        const bool got = world.raycast(rays[i].origin, rays[i].direction, rays[i].maxDistance, rays[i].layerMask, &one);
        // A miss in a batch is told by body being kNoBody, since there is no return value per ray.
        ASSERT_EQ(got, hits[i].body != kNoBody) << "ray " << i;
        if (!got) continue;
        EXPECT_EQ(hits[i].user, one.user);
        EXPECT_FLOAT_EQ(hits[i].distance, one.distance);
    }
    EXPECT_EQ(hits[0].user, &tags[1]);
    EXPECT_EQ(hits[1].user, &tags[2]);
}

TEST_F(WorldFixture, ABigBatchSplitOverTwoThreadsAnswersLikeSingleCasts) {
    // Boxes to the right, spheres to the left, capsules behind, a compound ahead and a
    // static mesh wall beyond it; 300 rays all round from near the middle.
    for (int i = 0; i < 8; ++i) {
        add(BodyKind::Static, box({0.5f, 1, 0.5f}), {8, 0, float(i) * 3 - 10}, &tags[0]);
        add(BodyKind::Static, sphere(0.6f), {-8, 0, float(i) * 3 - 10}, &tags[1]);
        Shape capsule;
        capsule.type = ShapeType::Capsule;
        capsule.radius = 0.3f;
        capsule.height = 2;
        add(BodyKind::Static, capsule, {float(i) * 3 - 10, 0, -8}, &tags[2]);
    }
    BodyDesc compound;
    compound.parts.push_back({box({0.5f, 0.5f, 0.5f}, {-2, 0, 0}), {}, &tags[3], nullptr});
    compound.parts.push_back({sphere(0.5f), {}, &tags[4], nullptr});
    // sphere() takes no centre, so it is set on the part after the push.
    compound.parts.back().shape.center = {2, 0, 0};
    compound.position = {0, 0, 10};
    world.addBody(compound);
    auto mesh = std::make_shared<TriangleMesh>();
    // A quad of two triangles at z 25, behind the compound at z 10.
    mesh->vertices = {{-20, -1, 25}, {20, -1, 25}, {20, 3, 25}, {-20, 3, 25}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    Shape wall;
    wall.type = ShapeType::Mesh;
    wall.mesh = mesh;
    add(BodyKind::Static, wall, {0, 0, 0}, &tags[5]);
    std::vector<RayQuery> rays;
    for (int i = 0; i < 300; ++i) {
        // From -3.1 to 3.179, a full turn but for a few thousandths.
        const float a = float(i) * 0.021f - 3.1f;
        rays.push_back({{float(i % 7) - 3, float(i % 3) * 0.4f - 0.4f, 0}, {std::sin(a), 0.02f, std::cos(a)}, 60, ~0u});
    }
    std::vector<PhysicsHit> hits(rays.size());
    const int found = world.raycastBatch(rays, hits);
    int expected = 0;
    // Owners met by single casts. All six tags must turn up, both parts of the compound among
    // them; otherwise the agreement would say nothing about some shape.
    std::set<void*> owners;
    for (size_t i = 0; i < rays.size(); ++i) {
        PhysicsHit one;
        const bool got = world.raycast(rays[i].origin, rays[i].direction, rays[i].maxDistance, ~0u, &one);
        expected += got;
        ASSERT_EQ(got, hits[i].body != kNoBody) << "ray " << i;
        if (!got) continue;
        EXPECT_EQ(hits[i].user, one.user) << "ray " << i;
        EXPECT_EQ(hits[i].part, one.part) << "ray " << i;
        EXPECT_FLOAT_EQ(hits[i].distance, one.distance) << "ray " << i;
        owners.insert(one.user);
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(owners.size(), 6u) << "the rays met every kind of shape";
}

TEST_F(WorldFixture, SphereCastHitsWhatARayMisses) {
    add(BodyKind::Static, box({0.05f, 0.05f, 0.05f}), {0.12f, 0, 20}, &tags[1]);
    PhysicsHit hit;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, ~0u, &hit));
    ASSERT_TRUE(world.sphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 100, ~0u, &hit));
    EXPECT_EQ(hit.user, &tags[1]);
    // The distance is how far the sphere's centre travels. The box's edge is 0.07 to the side and
    // its face at 19.95; the sphere touches the edge sqrt(0.01 - 0.0049) = 0.071 before its centre
    // gets there, at about 19.88.
    EXPECT_NEAR(hit.distance, 20 - 0.05f - std::sqrt(0.1f * 0.1f - 0.07f * 0.07f), 0.02f);
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 15, ~0u, &hit)) << "out of reach";
}

TEST_F(WorldFixture, OverlapSphereFindsSolidsInRangeOnly) {
    add(BodyKind::Static, box({0.5f, 0.5f, 0.5f}), {1, 0, 0}, &tags[1]);
    add(BodyKind::Dynamic, sphere(0.5f), {-1, 0, 0}, &tags[2]);
    add(BodyKind::Trigger, box({0.5f, 0.5f, 0.5f}), {0, 1, 0}, &tags[3]);
    add(BodyKind::Static, box({0.5f, 0.5f, 0.5f}), {10, 0, 0}, &tags[4]);
    // Box and ball start 0.5 from the centre and are found. The trigger is as near but not solid;
    // the last box begins at 9.5.
    auto found = world.overlapSphere({0, 0, 0}, 1.0f, ~0u);
    std::vector<void*> users;
    for (auto& f : found) users.push_back(f.user);
    EXPECT_EQ(users.size(), 2u);
    EXPECT_NE(std::find(users.begin(), users.end(), &tags[1]), users.end());
    EXPECT_NE(std::find(users.begin(), users.end(), &tags[2]), users.end());
}

TEST_F(WorldFixture, ContactBeginCarriesTheApproachVelocityOnce) {
    ground();
    BodyId ball = add(BodyKind::Dynamic, sphere(0.5f), {0, 3, 0});
    world.setVelocity(ball, {0, -6, 0});
    int begins = 0;
    float speed = 0;
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        for (auto& c : world.contactBegins()) {
            ++begins;
            speed = glm::length(c.velocityA - c.velocityB);
        }
    }
    EXPECT_EQ(begins, 1) << "resting contact is not a new collision";
    // 6 m/s down plus 2.5 m of free fall: sqrt(36 + 2 * 9.81 * 2.5).
    EXPECT_NEAR(speed, std::sqrt(36 + 2 * 9.81f * 2.5f), 0.3f);
}

// Contacts of resting bodies are carried over without being looked at again: a crate
// asleep on the ground is still touching it when something wakes it, and one that is
// lifted off and dropped again touches down anew.
TEST_F(WorldFixture, RestingContactsLastThroughSleepAndEndWhenTheBodyLeaves) {
    ground();
    BodyId crate = add(BodyKind::Dynamic, box({0.5f, 0.5f, 0.5f}), {0, 0.6f, 0});
    int begins = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
            begins += int(world.contactBegins().size());
        }
    };
    run(300);
    ASSERT_TRUE(world.sleeping(crate)) << "settled and asleep";
    EXPECT_EQ(begins, 1);
    world.wakeUp(crate);
    run(20);
    EXPECT_EQ(begins, 1) << "woken where it lies: the contact never ended";
    // The pose is set from code, so the resting contact has to end although the crate was never
    // pushed off.
    world.setPose(crate, {0, 3, 0}, Quat(1, 0, 0, 0));
    run(100);
    EXPECT_EQ(begins, 2) << "lifted off and dropped: a new contact";
}

TEST_F(WorldFixture, KinematicBodyFollowsItsPoseAndPushesDynamicOnes) {
    world.setGravity({0, 0, 0});
    BodyId pusher = add(BodyKind::Kinematic, box({0.5f, 0.5f, 0.5f}), {-2, 0, 0});
    BodyId crate = add(BodyKind::Dynamic, box({0.5f, 0.5f, 0.5f}), {0, 0, 0});
    // The pusher advances 0.05 a step, 2.5 units per second, and ends at -2 + 0.05 * 50 = 0.5. Its
    // face reaches 1.0, so a crate that was pushed along has its centre near 1.5 or beyond; above
    // 1.0 leaves a margin.
    for (int i = 1; i <= 50; ++i) {
        // Set before the step, so that the step sees the movement and passes it on to the crate.
        world.setPose(pusher, {-2 + 0.05f * i, 0, 0}, Quat(1, 0, 0, 0));
        world.step(kDt);
    }
    EXPECT_NEAR(world.position(pusher).x, 0.5f, 1e-4f);
    EXPECT_GT(world.position(crate).x, 1.0f);
}

TEST_F(WorldFixture, ForceModesChangeVelocityAsDocumented) {
    world.setGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step, mass 2, vector (10, 0, 0)
    } cases[] = {{ForceMode::Force, 10.0f / 2 * kDt}, {ForceMode::Acceleration, 10.0f * kDt},
                 {ForceMode::Impulse, 10.0f / 2}, {ForceMode::VelocityChange, 10.0f}};
    // Expected velocities are 0.1, 0.2, 5 and 10: the first two modes act over the step of 0.02 s,
    // the last two at once, and only Force and Impulse are divided by the mass.
    for (const Case& c : cases) {
        BodyDesc d;
        d.kind = BodyKind::Dynamic;
        d.mass = 2;
        d.parts.push_back({sphere(0.5f), {}, nullptr, nullptr});
        d.position = {0, float(int(c.mode)) * 3, 0};
        BodyId b = world.addBody(d);
        world.addForce(b, {10, 0, 0}, c.mode);
        world.step(kDt);
        EXPECT_NEAR(world.velocity(b).x, c.expected, 1e-4f) << "mode " << int(c.mode);
        world.step(kDt);  // forces last one step only
        EXPECT_NEAR(world.velocity(b).x, c.expected, 1e-4f) << "mode " << int(c.mode);
        world.removeBody(b);
    }
}

TEST_F(WorldFixture, BecomingDynamicStartsAtRestAndFallsWhileKinematicStaysPut) {
    ground();
    BodyId car = add(BodyKind::Kinematic, box({1, 0.5f, 2}), {0, 2, 0});
    steps(50);
    EXPECT_NEAR(world.position(car).y, 2.0f, 1e-5f);
    // The body changes kind in place and keeps its handle. It falls until its half height of 0.5
    // rests on the ground.
    world.setKind(car, BodyKind::Dynamic);
    steps(100);
    EXPECT_NEAR(world.position(car).y, 0.5f, 0.05f);
    world.setKind(car, BodyKind::Kinematic);
    const Vec3 parked = world.position(car);
    steps(20);
    EXPECT_NEAR(glm::length(world.position(car) - parked), 0.0f, 1e-5f);
}

TEST_F(WorldFixture, BadSizesAndStaleHandlesAreHarmless) {
    // A negative, a zero and a NaN extent in one box; the sphere's radius and the mass below are
    // negative. Adding and stepping them must not fail.
    BodyId b = add(BodyKind::Dynamic, box({-1, 0, NAN}), {0, 5, 0});
    add(BodyKind::Static, sphere(-3), {0, 0, 0});
    BodyDesc d;
    d.kind = BodyKind::Dynamic;
    d.mass = -5;
    d.parts.push_back({sphere(0.5f), {}, nullptr, nullptr});
    BodyId c = world.addBody(d);
    steps(5);
    world.removeBody(b);
    // Removing twice is allowed and does nothing more.
    world.removeBody(b);
    EXPECT_FALSE(world.valid(b));
    // The new body may take the freed slot, yet its handle must differ. With the old handle a
    // write is dropped and a read gives zero.
    BodyId reused = add(BodyKind::Dynamic, sphere(0.5f), {3, 3, 3});
    EXPECT_NE(reused, b) << "a stale handle must not name the new body";
    world.setVelocity(b, {1, 1, 1});
    EXPECT_EQ(world.velocity(b), Vec3(0));
    EXPECT_TRUE(world.valid(c));
    PhysicsHit hit;
    // No direction and a negative reach both give a miss.
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, 0, 0}, 100, ~0u, &hit));
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}, -1, ~0u, &hit));
}

TEST_F(WorldFixture, StaticMeshColliderIsHitAndCarriesBodies) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // The quad is wound so that its normals point up, towards the ball. Only indices 0 to 3 exist,
    // so the triangle 7, 8, 9 has to be left out instead of read.
    mesh->indices = {0, 2, 1, 0, 3, 2, 7, 8, 9};  // the last triangle's indices are broken
    Shape s;
    s.type = ShapeType::Mesh;
    s.mesh = mesh;
    add(BodyKind::Static, s, {0, 1, 0}, &tags[1]);
    BodyId ball = add(BodyKind::Dynamic, sphere(0.5f), {0, 4, 0});
    steps(100);
    // The mesh lies at the body's y of 1, and the ball's radius adds 0.5.
    EXPECT_NEAR(world.position(ball).y, 1.5f, 0.05f);
    PhysicsHit hit;
    ASSERT_TRUE(world.raycast({5, 5, 5}, {0, -1, 0}, 10, ~0u, &hit));
    EXPECT_EQ(hit.user, &tags[1]);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(WorldFixture, JointKeepsLimbsTogetherWhileTheyFall) {
    ground();
    Shape limb;
    limb.type = ShapeType::Capsule;
    limb.radius = 0.1f;
    limb.height = 0.5f;
    BodyId upper = add(BodyKind::Dynamic, limb, {0, 3, 0});
    BodyId lower = add(BodyKind::Dynamic, limb, {0, 2.5f, 0});
    ConeJointDesc j;
    j.parent = upper;
    j.child = lower;
    // The pivot is a world position, halfway between the two centres at 3 and 2.5.
    j.pivot = {0, 2.75f, 0};
    j.twistAxis = {0, -1, 0};
    ASSERT_NE(world.addConeJoint(j), kNoBody);
    // Only the lower limb is pushed, so the pair bends and pulls on the joint.
    world.addForce(lower, {2, 0, 0}, ForceMode::VelocityChange);
    steps(150);
    EXPECT_LT(world.position(upper).y, 0.5f) << "the pair fell";
    EXPECT_NEAR(glm::length(world.position(upper) - world.position(lower)), 0.5f, 0.1f);
    world.removeBody(upper);  // takes the joint with it
    // Stepping on must work with the lower limb alone and no joint left.
    steps(5);
}

TEST_F(WorldFixture, VehicleDrivesForwardAndHoldsStillOnItsBrakes) {
    ground();
    BodyDesc d;
    d.kind = BodyKind::Dynamic;
    d.mass = 800;
    d.parts.push_back({box({0.9f, 0.4f, 2.0f}), {}, nullptr, nullptr});
    d.position = {0, 1.2f, 0};
    BodyId chassis = world.addBody(d);
    VehicleDesc v;
    // Two wheels on either side; the last field is true for the pair at z 1.4, the front, as the
    // car drives towards +z.
    for (float x : {-0.8f, 0.8f})
        for (float z : {1.4f, -1.4f}) v.wheels.push_back({{x, -0.3f, z}, 0.35f, z > 0});
    // A volume under the car must not hold it up.
    add(BodyKind::Trigger, box({3, 1, 3}), {0, 0.5f, 0});
    VehicleId car = world.addVehicle(chassis, v);
    ASSERT_TRUE(world.validVehicle(car));
    // Brakes on while the car drops onto its springs; the controls are set again before each step.
    for (int i = 0; i < 60; ++i) {
        world.setVehicleControls(car, 0, 50, 0);
        world.step(kDt);
    }
    const Vec3 rest = world.position(chassis);
    // A chassis lying on the ground would have its centre at 0.4.
    EXPECT_GT(rest.y, 0.6f) << "the suspension holds the chassis up";
    for (int i = 0; i < 100; ++i) {
        world.setVehicleControls(car, 2000, 0, 0);
        world.step(kDt);
    }
    EXPECT_GT(world.position(chassis).z - rest.z, 3.0f);
    EXPECT_GT(world.vehicleSpeed(car), 2.0f);
    EXPECT_EQ(world.wheelPoses(car).size(), 4u);
    world.removeBody(chassis);
    // The vehicle goes with its chassis.
    EXPECT_FALSE(world.validVehicle(car));
}

TEST(PhysicsWorldDeterminism, SameSetupSameResult) {
    auto run = [] {
        // A world of its own for each run, so nothing is shared between them.
        PhysicsWorld w;
        BodyDesc g;
        g.parts.push_back({box({50, 0.5f, 50}), {}, nullptr, nullptr});
        g.position = {0, -0.5f, 0};
        w.addBody(g);
        std::vector<BodyId> ids;
        for (int i = 0; i < 30; ++i) {
            BodyDesc d;
            d.kind = BodyKind::Dynamic;
            d.parts.push_back({box({0.3f, 0.3f, 0.3f}), {}, nullptr, nullptr});
            // 0.7 apart in height for boxes of 0.6, so they start without overlap and fall into a
            // pile.
            d.position = {float(i % 3) * 0.2f, 1.0f + i * 0.7f, float(i % 5) * 0.1f};
            ids.push_back(w.addBody(d));
        }
        for (int i = 0; i < 200; ++i) w.step(kDt);
        std::vector<float> out;
        for (BodyId id : ids) {
            Vec3 p = w.position(id);
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // All 90 coordinates are compared exactly; a tolerance would hide runs that slowly drift
    // apart.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace zn
