// Render components without a window: meshes, particles, lines, sprites and flares do
// their own work in headless runs, and only their triangles go to the GL.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace zn {
namespace {

// Each case asks for a shape by name and size, then checks the raw arrays: whole triangles,
// indices in range, unit normals, the asked extents and outward winding. The null checks are
// ASSERTs because everything after them dereferences the mesh.
TEST(ProceduralMesh, ShapesAreClosedAndSizedAsAsked) {
    struct Case {
        const char* name;
        Vec3 size;
    } cases[] = {{"box", {2, 3, 4}},       {"sphere", {1, 1, 1}}, {"capsule", {0.6f, 2, 0.6f}},
                 {"cylinder", {1, 2, 1}}, {"plane", {10, 1, 6}}, {"quad", {2, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = builtinMesh(c.name, c.size);
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->indices.empty());
        EXPECT_EQ(m->indices.size() % 3, 0u);
        // This stops the test at the first bad index, because the winding loop below uses the
        // indices to read vertices directly and would run past the end.
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (const Vertex& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
        Vec3 extent = m->bounds().max - m->bounds().min;
        std::string n = c.name;
        Vec3 want = c.size;
        // A plane lies in xz and a quad in xy, so one asked dimension has no effect: a plane asked
        // for as {10, 1, 6} measures 10, 0, 6, and a quad asked for as {2, 1, 1} measures 2, 1, 0.
        if (n == "plane") want.y = 0;
        if (n == "quad") want.z = 0;
        EXPECT_NEAR(extent.x, want.x, 1e-3f);
        EXPECT_NEAR(extent.y, want.y, 1e-3f);
        EXPECT_NEAR(extent.z, want.z, 1e-3f);
        // Triangles face outwards: each face normal agrees with its vertices' normals.
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vertex &a = m->vertices[m->indices[i]], &b = m->vertices[m->indices[i + 1]],
                         &cc = m->vertices[m->indices[i + 2]];
            Vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
            // The cross product's length is twice the triangle's area. For a triangle squeezed to
            // almost nothing it is near zero and has no usable direction, so the strict test below
            // could fail on rounding alone.
            if (glm::length(face) < 1e-7f) continue;  // pole slivers
            ASSERT_GT(glm::dot(face, a.normal + b.normal + cc.normal), 0) << "triangle " << i / 3;
        }
    }
    EXPECT_EQ(builtinMesh("", {1, 1, 1}), nullptr);
    EXPECT_EQ(builtinMesh("teapot", {1, 1, 1}), nullptr);
    EXPECT_EQ(builtinMesh("box", {2, 2, 2}), builtinMesh("box", {2, 2, 2}));  // shared
}

TEST(CodeBuiltMesh, BrokenTrianglesAreDroppedAndNormalsRecomputed) {
    Mesh m;
    m.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 0, 1}}};
    m.indices = {0, 2, 1, 0, 1, 7, 2};  // one good triangle, one naming vertex 7, one stray index
    // The return value counts the leftover index as a broken triangle too: of the seven indices,
    // 0, 2, 1 stay, while 0, 1, 7 and the lone 2 count as one each.
    EXPECT_EQ(m.dropBrokenTriangles(), 2);
    EXPECT_EQ(m.indices.size(), 3u);
    m.recalculateNormals();
    // The surviving triangle 0, 2, 1 has the edges (0, 0, 1) and (1, 0, 0), whose cross product is
    // (0, 1, 0). The opposite winding would give -1 here.
    EXPECT_NEAR(m.vertices[0].normal.y, 1, 1e-5f);
    uint32_t before = m.revision();
    m.markChanged();
    EXPECT_GT(m.revision(), before);
}

class RenderComponents : public test::EngineTest {
protected:
    Object* make(const std::string& name) { return scene().createObject(name); }
};

TEST_F(RenderComponents, MeshRendererColoursByPropertyAndCodeMeshes) {
    auto* mr = make("car")->addComponent<MeshRenderer>();
    mr->setColor("_Color", {0, 0, 1, 1});
    mr->setColor("_EmissionColor", {1, 0.5f, 0, 1});
    EXPECT_EQ(mr->look().color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(mr->getColor("_EmissionColor"), (Color{1, 0.5f, 0, 1}));
    auto custom = Mesh::quad(3, 1);
    mr->setMesh(custom);
    EXPECT_EQ(mr->currentMesh(), custom);
    // A mesh set from code wins while it is set; passing null gives the choice back to the name in
    // the mesh field.
    mr->setMesh(nullptr);
    mr->mesh = "sphere";
    // Comparing pointers is enough, since equal names and sizes give the same built-in mesh.
    EXPECT_EQ(mr->currentMesh(), builtinMesh("sphere", {1, 1, 1}));
    mr->mesh = "";
    EXPECT_EQ(mr->currentMesh(), nullptr);
}

TEST_F(RenderComponents, ParticlePresetsBurstOrLoopInGameTime) {
    struct Case {
        const char* preset;
        bool loops;
    } cases[] = {{"blood", false}, {"sparks", false}, {"explosion", false}, {"muzzleFlash", false},
                 {"fire", true},   {"smoke", true},   {"rain", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        auto* ps = make(c.preset)->addComponent<ParticleSystem>();
        ASSERT_TRUE(ps->applyPreset(c.preset));
        ps->Play();
        if (!c.loops) {
            EXPECT_GT(ps->particleCount(), 0);  // bursts start at once
        }
        // Thirty steps make half a second. By then a burst preset has stopped playing though its
        // particles are still in the air, so isPlaying tells about emission and not about what is
        // left to see.
        for (int i = 0; i < 30; ++i) ps->simulate(1 / 60.0f);
        EXPECT_GT(ps->particleCount(), 0);
        EXPECT_EQ(ps->isPlaying(), c.loops);
        ps->Stop();
        // Ten seconds of steps outlast the particles of each preset listed, including the looping
        // ones that were still emitting until Stop.
        for (int i = 0; i < 600; ++i) ps->simulate(1 / 60.0f);
        EXPECT_EQ(ps->particleCount(), 0);  // everything dies once emission stops
        EXPECT_FALSE(ps->isAlive());
    }
}

TEST_F(RenderComponents, ParticlesFreezeWhileTheGameIsPaused) {
    auto* ps = make("fire")->addComponent<ParticleSystem>();
    ps->preset = "fire";
    // The component already woke when it was added, before the preset field was set, so Awake is
    // called again to pick up the name.
    ps->Awake();
    frames(30);
    int running = ps->particleCount();
    EXPECT_GT(running, 10);
    engine->time().timeScale = 0;
    frames(120);
    // With a time scale of 0, the 120 frames neither emit particles nor age any to death, so the
    // count stays exactly the same.
    EXPECT_EQ(ps->particleCount(), running);
    engine->time().timeScale = 1;
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, ParticleLimitsAndBadPresetsAreSafe) {
    auto* ps = make("p")->addComponent<ParticleSystem>();
    ps->Clear();  // it played on waking
    ps->maxParticles = 5;
    // The burst asks for ten times the limit; Play fills up to maxParticles and drops the other
    // 45.
    ps->burst = 50;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5);
    std::string log;
    logging::setCapture(&log);
    EXPECT_FALSE(ps->applyPreset("confetti"));
    // The capture points at a local string, so it is switched off before that string goes out of
    // scope.
    logging::setCapture(nullptr);
    EXPECT_NE(log.find("no preset named \"confetti\""), std::string::npos);
}

TEST_F(RenderComponents, EffectsBuildCameraFacingTriangles) {
    // The camera sits 10 units before the origin with the world axes as its own, so facing it
    // means lying in a plane of constant z.
    EffectCamera cam{{0, 0, -10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<EffectBatch> out;

    auto* line = make("path")->addComponent<LineRenderer>();
    // Three positions make 0 to 2 the valid indices, and the later write to index 7 does not grow
    // the line.
    line->setPositionCount(3);
    line->setPosition(0, {0, 0, 0});
    line->setPosition(1, {5, 0, 0});
    line->setPosition(2, {5, 0, 5});
    line->setPosition(7, {1, 1, 1});  // out of range: ignored
    line->buildEffects(cam, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].vertices.size(), 12u);  // two segments, two triangles each
    // The first segment runs along x; its ribbon spreads across the view, along y.
    EXPECT_NEAR(std::abs(out[0].vertices[0].position.y - out[0].vertices[1].position.y), line->startWidth, 1e-4f);

    // The list is emptied between components, so each size check counts the batches of one
    // component only.
    out.clear();
    auto* sprite = make("blip")->addComponent<SpriteRenderer>();
    sprite->size = {2, 2};
    sprite->billboard = true;
    sprite->object().transform().setEulerAngles({90, 0, 0});  // lying flat, but a billboard faces the camera
    sprite->buildEffects(cam, out);
    ASSERT_EQ(out.size(), 1u);
    for (const EffectVertex& v : out[0].vertices) EXPECT_NEAR(v.position.z, 0, 1e-4f);
    out.clear();
    // Without the billboard the object's own rotation counts: 90 degrees about x turns the
    // sprite's xy square into the xz plane, where y is 0.
    sprite->billboard = false;
    sprite->buildEffects(cam, out);
    for (const EffectVertex& v : out[0].vertices) EXPECT_NEAR(v.position.y, 0, 1e-4f);  // flat on the ground

    out.clear();
    auto* flare = make("flare")->addComponent<LensFlare>();
    // Zero and negative brightness both add no batch at all, rather than one of zero or mirrored
    // size.
    for (float b : {-0.04f, 0.0f}) {
        flare->brightness = b;
        flare->buildEffects(cam, out);
        EXPECT_TRUE(out.empty()) << b;
    }
    flare->brightness = 0.5f;
    flare->buildEffects(cam, out);
    ASSERT_EQ(out.size(), 1u);
    // The first two vertices are corners on opposite sides in x, so their distance is the flare's
    // full width, half of size at brightness 0.5.
    float across = out[0].vertices[1].position.x - out[0].vertices[0].position.x;
    EXPECT_NEAR(across, flare->size * 0.5f, 1e-4f);  // size follows brightness
}

}  // namespace
}  // namespace zn
