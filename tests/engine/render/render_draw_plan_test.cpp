// What the renderer's passes decide before they draw: which lamps a view keeps, which
// meshes batch together, which lamps each mesh gets and which casters the sun's box takes.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/gl/DrawPlan.h"

namespace zn::gl {
namespace {

// A camera 10 m before the origin looking down +z.
CameraView forwardView() {
    CameraView v;
    v.position = Vec3(0, 1, -10);
    v.nearPlane = 0.3f;
    v.farPlane = 200;
    v.view = glm::lookAt(v.position, Vec3(0, 1, 0), Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, v.nearPlane, v.farPlane);
    return v;
}

DrawItem at(const std::shared_ptr<Mesh>& mesh, Vec3 p) {
    DrawItem d;
    d.mesh = mesh.get();
    d.model = glm::translate(Mat4(1), p);
    return d;
}

// The casters the forward view's shadow box takes with the sun straight overhead, bodies
// casting within 15 m of the camera.
Casters castersUnderOverheadSun(const RenderQueue& q, float shadowDistance) {
    LightItem sun;
    sun.type = LightType::Directional;
    sun.direction = Vec3(0, -1, 0);
    const CameraView v = forwardView();
    Environment env;
    env.shadowDistance = shadowDistance;
    return collectCasters(q, frustumPlanes(fitShadowBox(v, env, sun, 1024).cullMatrix), v.position, 15);
}

TEST(DrawPlan, MeshesBehindTheCameraAreCulledAndEqualShapesBatchNearestFirst) {
    auto box = Mesh::box(), ball = Mesh::sphere();
    RenderQueue q;
    // The far box comes first in the queue: the batch still starts with the near one, so
    // what it covers is not shaded.
    q.opaque = {at(box, {0, 0, 30}), at(ball, {1, 0, 5}), at(box, {-1, 0, 5}), at(box, {0, 0, -40})};
    const CameraView v = forwardView();
    int culled = 0;
    auto visible = visibleMeshes(q, frustumPlanes(v.projection * v.view), v.position, culled);
    EXPECT_EQ(culled, 1);
    ASSERT_EQ(visible.size(), 3u);
    std::vector<const Visible*> boxes;
    for (size_t i = 0; i < visible.size(); ++i)
        if (visible[i].item->mesh == box.get()) boxes.push_back(&visible[i]);
    ASSERT_EQ(boxes.size(), 2u);
    // The two boxes sit next to each other with one key: they draw as one batch.
    EXPECT_EQ(boxes[1] - boxes[0], 1);
    EXPECT_EQ(boxes[0]->sortKey, boxes[1]->sortKey);
    EXPECT_EQ(boxes[0]->item, &q.opaque[2]);
    EXPECT_EQ(boxes[1]->item, &q.opaque[0]);
}

TEST(DrawPlan, AViewKeepsTheStrongestNearLampsAndEachMeshItsNearest) {
    RenderQueue q;
    // More lamps than a view holds, in a row away from the camera: the near ones stay.
    for (int i = 0; i < shaders::kMaxViewLights + 8; ++i) {
        LightItem l;
        l.position = Vec3(0, 2, float(i) * 3);
        l.range = 4;
        q.lights.push_back(l);
    }
    const CameraView v = forwardView();
    const auto lamps = lampsInView(v, q, frustumPlanes(v.projection * v.view));
    ASSERT_EQ(lamps.size(), size_t(shaders::kMaxViewLights));
    for (const LightItem* l : lamps) EXPECT_LT(l->position.z, float(shaders::kMaxViewLights) * 3);

    auto box = Mesh::box();
    RenderQueue meshes;
    meshes.opaque = {at(box, {0, 0, 0}), at(box, {0, 0, 500})};
    std::vector<Visible> visible;
    for (auto& d : meshes.opaque) visible.push_back({&d, Vec3(d.model[3]), 0.9f, 0});
    const auto records = litInstances(visible, lamps);
    // The box at the origin is reached by the lamp at z = 0 first; the far one by none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(lamps[size_t(records[0].lights0.x)]->position.z, 0.0f);
    EXPECT_EQ(records[1].lights0.x, -1.0f);
}

TEST(DrawPlan, TheSunsBoxTakesCastersBetweenItAndTheViewButNotThoseBeside) {
    auto box = Mesh::box();
    RenderQueue q;
    q.opaque = {at(box, {0, 0, 5}), at(box, {0, 60, 5}), at(box, {400, 0, 5})};
    q.opaque[0].castShadows = true;
    q.opaque[1].castShadows = true;  // high above, towards the sun: still throws its shadow in
    const Casters c = castersUnderOverheadSun(q, 30);
    ASSERT_EQ(c.rigid.size(), 2u);
    EXPECT_TRUE(c.skinned.empty());
}

// Bodies cast into the map near the camera only; beyond, their contact shadow grounds them.
TEST(DrawPlan, OnlyBodiesNearTheCameraCastIntoTheShadowMap) {
    auto box = Mesh::box();
    RenderQueue q;
    q.opaque = {at(box, {0, 0, 0}), at(box, {0, 0, 20})};  // 10 m and 30 m from the camera
    for (DrawItem& d : q.opaque) {
        d.castShadows = true;
        d.firstBone = 0;
        d.boneCount = 1;
    }
    const Casters c = castersUnderOverheadSun(q, 40);
    ASSERT_EQ(c.skinned.size(), 1u);
    EXPECT_EQ(c.skinned[0], &q.opaque[0]);
}

}  // namespace
}  // namespace zn::gl
