// Skinned characters: the committed models load, fit the rig they are bent by, face the
// way the game expects, follow their bones, and show on screen for every look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/HumanBones.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RigLooks.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SkinnedModel.h"
#include "tests/support/EngineFixture.h"

namespace zn {
namespace {

const std::string kModels = std::string(ZN_SOURCE_DIR) + "/content/models/";

// The vertices mostly moved by one joint.
std::vector<Vec3> verticesOf(const SkinnedModel& m, int joint) {
    std::vector<Vec3> out;
    for (size_t i = 0; i < m.mesh->vertices.size(); ++i)
        if (m.mesh->skin[i].joints[0] == joint && m.mesh->skin[i].weights[0] > 0.5f) out.push_back(m.mesh->vertices[i].position);
    return out;
}

Vec3 mean(const std::vector<Vec3>& v) {
    Vec3 s(0);
    for (const Vec3& p : v) s += p / float(v.size());
    return s;
}

TEST(SkinnedModels, EveryLookLoadsOnTheHumanSkeletonFacingForward) {
    uintmax_t total = 0;
    for (const RigLook& look : rigLooks()) {
        SCOPED_TRACE(look.name);
        const std::string path = kModels + look.name + ".glb";
        total += std::filesystem::file_size(path);
        std::string error;
        auto m = readSkinnedModel(path, &error);
        ASSERT_NE(m, nullptr) << error;
        ASSERT_EQ(m->jointNames.size(), size_t(kHumanBoneCount));
        for (int b = 0; b < kHumanBoneCount; ++b) EXPECT_EQ(m->jointNames[size_t(b)], humanBoneName(HumanBone(b)));
        ASSERT_EQ(m->mesh->skin.size(), m->mesh->vertices.size());
        ASSERT_EQ(m->mesh->colors.size(), m->mesh->vertices.size());
        for (const SkinInfluence& s : m->mesh->skin) {
            const float sum = s.weights[0] + s.weights[1] + s.weights[2] + s.weights[3];
            ASSERT_NEAR(sum, 1.0f, 1e-4f);
        }
        // Right is +x and the face looks along +z, as the rig and the motions expect.
        const Vec3 rightHand = mean(verticesOf(*m, int(HumanBone::RightHand)));
        const Vec3 leftHand = mean(verticesOf(*m, int(HumanBone::LeftHand)));
        EXPECT_GT(rightHand.x, 0.12f);
        EXPECT_LT(leftHand.x, -0.12f);
        EXPECT_NEAR(rightHand.y, 0.82f, 0.08f);
        const std::vector<Vec3> head = verticesOf(*m, int(HumanBone::Head));
        Vec3 front = head.front();
        for (const Vec3& p : head)
            if (p.z > front.z) front = p;
        EXPECT_NEAR(front.x, 0.0f, 0.06f) << "the front of the head is the face";
        EXPECT_GT(front.z, 0.1f);
        // Toes point forward too.
        EXPECT_GT(mean(verticesOf(*m, int(HumanBone::RightToeBase))).z, 0.08f);
        // Each triangle faces out: summed over the body the signed volume is positive.
        double volume = 0;
        const auto& v = m->mesh->vertices;
        for (size_t i = 0; i + 2 < m->mesh->indices.size(); i += 3) {
            const Vec3 a = v[m->mesh->indices[i]].position, b = v[m->mesh->indices[i + 1]].position,
                       c = v[m->mesh->indices[i + 2]].position;
            volume += glm::dot(a, glm::cross(b, c));
        }
        EXPECT_GT(volume, 0);
    }
    // The pieces a character template wears over a look's body (zanter1's nose, zanter4's
    // mask) are on the same skeleton and move with the head alone.
    int pieces = 0;
    for (const auto& e : std::filesystem::directory_iterator(kModels)) {
        const std::string file = e.path().filename().string();
        if (e.path().extension() != ".glb" || findRigLook(e.path().stem().string())) continue;
        SCOPED_TRACE(file);
        ++pieces;
        total += std::filesystem::file_size(e.path());
        std::string error;
        auto m = readSkinnedModel(e.path().string(), &error);
        ASSERT_NE(m, nullptr) << error;
        ASSERT_EQ(m->jointNames.size(), size_t(kHumanBoneCount));
        ASSERT_FALSE(m->mesh->vertices.empty());
        EXPECT_EQ(verticesOf(*m, int(HumanBone::Head)).size(), m->mesh->vertices.size());
        // In front of the face, not somewhere off the body.
        const Vec3 c = mean(verticesOf(*m, int(HumanBone::Head)));
        EXPECT_NEAR(c.x, 0.0f, 0.01f);
        EXPECT_NEAR(c.y, 1.66f, 0.06f);
        EXPECT_GT(c.z, 0.05f);
    }
    EXPECT_EQ(pieces, 2) << "the nose and the mask";
    EXPECT_LE(total, 8u << 20) << "all character models together stay within 8 MB";
}

TEST(SkinnedModels, BrokenFilesAreRefusedWithTheirName) {
    test::TempDir dir;
    std::ofstream(dir.file("junk.glb")) << "not a model";
    const struct {
        std::string path;
    } cases[] = {{dir.file("junk.glb")}, {dir.file("missing.glb")}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(readSkinnedModel(c.path, &error), nullptr) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

class SkinnedRigTest : public test::EngineTest {
protected:
    Object* rig(const std::string& look, float height = 1.8f) {
        loadText(R"({"objects": [{"name": "Body", "position": [2, 0, 3], "components": [
            {"type": "HumanoidRig", "look": ")" + look + R"(", "height": )" + std::to_string(height) + R"(}]}]})");
        return scene().find("Body");
    }
};

TEST_F(SkinnedRigTest, JointsFollowTheirBonesAtAnyHeight) {
    for (float height : {1.8f, 2.0f}) {
        SCOPED_TRACE(height);
        Object* body = rig("thug", height);
        auto* skin = body->getComponent<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        std::vector<Mat4> joints;
        ASSERT_TRUE(skin->jointMatrices(joints));
        auto model = skin->currentModel();
        ASSERT_NE(model, nullptr);
        // A point of the model's right hand, skinned fully by the hand joint, lands where
        // the rig's hand bone is, after the arm is raised forward.
        const int hand = int(HumanBone::RightHand);
        Transform& arm = body->getComponent<HumanoidRig>()->bone("mixamorig:RightArm")->transform();
        arm.localRotation = glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0));
        ASSERT_TRUE(skin->jointMatrices(joints));
        const Vec3 bindHand = Vec3(glm::inverse(model->inverseBind[size_t(hand)])[3]);
        const Vec3 skinned = Vec3(body->transform().worldMatrix() * joints[size_t(hand)] * Vec4(bindHand, 1));
        const Vec3 bone = body->getComponent<HumanoidRig>()->bone("mixamorig:RightHand")->transform().position();
        EXPECT_NEAR(glm::length(skinned - bone), 0.0f, 1e-3f);
        EXPECT_GT(bone.z, 3.3f) << "the raised hand is in front of the body";
    }
}

class SkinnedLooksOnScreen : public test::EngineTest {
protected:
    void SetUp() override {
        if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
        test::EngineTest::SetUp();
        WindowOptions o;
        o.hidden = true;
        render = engine->addSystem(std::make_unique<RenderSystem>(o));
        ASSERT_TRUE(render->ok());
    }
    RenderSystem* render = nullptr;
};

TEST_F(SkinnedLooksOnScreen, EachLookShowsWhereItStands) {
    // Every look in a row under a lamp, seen from the front, zanter1 and zanter4 wearing
    // their nose and mask as the character template puts them on; the picture is kept for people.
    const auto& looks = rigLooks();
    const struct Worn {
        const char* look;
        const char* file;  // in content/models
        bool red;          // the clown nose; else the black mask
    } worn[] = {{"zanter1", "zanter1_nose.glb", true}, {"zanter4", "zanter4_mask.glb", false}};
    auto wornBy = [&](const std::string& look) -> const Worn* {
        for (const Worn& w : worn)
            if (look == w.look) return &w;
        return nullptr;
    };
    std::string objects = R"({"name": "Cam", "tag": "MainCamera", "position": [0, 1.1, -5.5], "rotation": [5, 0, 0],
        "components": [{"type": "Camera", "fieldOfView": 60, "clearColor": [0.02, 0.02, 0.05, 1]}]},
      {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [0.35, 0.35, 0.4, 1]}]},
      {"name": "Moon", "rotation": [40, 20, 0], "components": [{"type": "Light", "lightType": "Directional",
        "intensity": 0.9, "shadows": "Soft"}]},
      {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [30, 1, 30], "color": [0.25, 0.25, 0.28, 1]}]})";
    const float spacing = 0.75f;
    for (size_t i = 0; i < looks.size(); ++i) {
        const float x = (float(i) - float(looks.size() - 1) / 2) * spacing;
        const Worn* w = wornBy(looks[i].name);
        const std::string piece = w ? std::string(R"(, "children": [{"name": "Piece", "components": [{"type": "SkinnedMeshRenderer", "model": "models/)") +
                                          w->file + R"(", "blobShadow": 0}]}])"
                                    : std::string();
        objects += R"(, {"name": ")" + looks[i].name + R"(", "position": [)" + std::to_string(x) +
                   R"(, 0, 0], "rotation": [0, 180, 0], "components": [{"type": "HumanoidRig", "look": ")" + looks[i].name +
                   R"("}])" + piece + "}";
    }
    loadText(R"({"objects": [)" + objects + "]}");
    frames(2);
    Image img = render->readFrame();
    const std::string keep = std::filesystem::temp_directory_path() / "zn_character_looks.png";
    EXPECT_TRUE(img.writePng(keep));
    if (const char* dir = std::getenv("ZN_SHOTS_DIR")) img.writePng(std::string(dir) + "/character_looks.png");
    const Color background = img.pixel(2, 2);
    for (size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(looks[i].name);
        Object* o = scene().find(looks[i].name);
        ASSERT_NE(o->getComponent<SkinnedMeshRenderer>(), nullptr);
        // The chest and the head of each character are drawn where it stands.
        for (float y : {1.3f, 1.68f}) {
            const Vec3 s = Camera::main()->worldToScreen(o->transform().position() + Vec3(0, y, 0));
            const Color c = img.pixel(int(s.x), img.height - 1 - int(s.y));
            const float diff = std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b);
            EXPECT_GT(diff, 0.1f) << "nothing drawn at height " << y;
        }
        // The worn piece is on the face: the nose red on its middle, the mask black across
        // the white paint beside each eye.
        if (const Worn* w = wornBy(looks[i].name)) {
            auto model = readSkinnedModel(kModels + w->file, nullptr);
            ASSERT_NE(model, nullptr);
            const std::vector<std::pair<float, float>> spans =
                w->red ? std::vector<std::pair<float, float>>{{-0.012f, 0.012f}}
                       : std::vector<std::pair<float, float>>{{-0.08f, -0.062f}, {0.062f, 0.08f}};
            for (auto [from, to] : spans) {
                std::vector<Vec3> part;
                for (const auto& v : model->mesh->vertices)
                    if (v.position.x > from && v.position.x < to) part.push_back(v.position);
                ASSERT_FALSE(part.empty());
                const Vec3 s = Camera::main()->worldToScreen(o->transform().transformPoint(mean(part)));
                const Color c = img.pixel(int(s.x), img.height - 1 - int(s.y));
                if (w->red) EXPECT_TRUE(c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b) << "no red nose: " << c.r << " " << c.g << " " << c.b;
                else EXPECT_LT(c.r + c.g + c.b, 1.0f) << "no black mask over the white paint: " << c.r << " " << c.g << " " << c.b;
            }
        }
    }
    EXPECT_GT(render->stats().skinned, int(looks.size()) - 1);
}

}  // namespace
}  // namespace zn
