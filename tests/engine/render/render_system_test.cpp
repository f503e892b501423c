// The renderer in a running engine: scenes loaded from JSON, drawn by RenderSystem on
// the offscreen driver, read back and checked where known objects should show.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "tests/support/EngineFixture.h"

namespace zn {
namespace {

// A night street corner: a red box under a lamp, the moon with soft shadows, a camera
// 6 m behind looking at the box.
const char* kNightScene = R"({"name": "night", "objects": [
  {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [0.12, 0.12, 0.18, 1],
      "fog": true, "fogColor": [0.05, 0.06, 0.1, 1], "fogDensity": 0.01}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -6], "rotation": [14, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60, "clearColor": [0.02, 0.03, 0.08, 1]}]},
  {"name": "Moon", "rotation": [50, 30, 0],
   "components": [{"type": "Light", "lightType": "Directional", "intensity": 0.4, "color": [0.6, 0.7, 1, 1], "shadows": "Soft"}]},
  {"name": "Lamp", "position": [1.5, 3, -2],
   "components": [{"type": "Light", "lightType": "Point", "intensity": 2, "range": 12, "color": [1, 0.85, 0.6, 1]}]},
  {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1]}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [40, 1, 40],
      "color": [0.5, 0.5, 0.55, 1], "texture": "asphalt", "smoothness": 0.8}]}
]})";

class RenderSystemTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        WindowOptions o;
        o.hidden = true;
        render = engine->addSystem(std::make_unique<RenderSystem>(o));
        ASSERT_TRUE(render->ok());
    }
    Object& object(const std::string& name) { return *scene().find(name); }
    // The picture pixel (top-down) of a world point seen by the main camera.
    Color seen(const Image& img, Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return img.pixel(int(s.x), img.height - 1 - int(s.y));
    }
    static float sum(Color c) { return c.r + c.g + c.b; }
    RenderSystem* render = nullptr;
};

TEST_F(RenderSystemTest, NightSceneShowsTheBoxWhereTheCameraPutsIt) {
    loadText(kNightScene);
    frames(1);
    Image img = render->readFrame();
    ASSERT_EQ(img.width, 1444);
    ASSERT_EQ(img.height, 650);
    auto png = std::filesystem::temp_directory_path() / "zn_night_scene.png";
    EXPECT_TRUE(img.writePng(png.string()));

    Color box = seen(img, {0, 0.5f, 0});
    EXPECT_GT(box.r, 0.3f);
    EXPECT_LT(box.g, 0.5f * box.r);
    // Not blank: the sky is dark blue and the lit ground differs from it.
    Color sky = img.pixel(722, 3);
    EXPECT_LT(sum(sky), 0.5f);
    EXPECT_GT(sky.b, sky.r);
    Color ground = seen(img, {1.5f, 0, -2});
    EXPECT_GT(sum(ground), sum(sky) + 0.1f);
}

// At low quality the 3D view is drawn smaller and stretched over the whole frame: the box
// shows where the camera puts it in the full-size frame, as at high quality.
TEST_F(RenderSystemTest, LowQualityDrawsTheViewSmallerAndStretchesItOverTheFrame) {
    loadText(kNightScene);
    for (int level : {0, 1}) {  // low first: its frame has nothing earlier under it
        SCOPED_TRACE(level ? "high" : "low");
        setGraphicsQuality(level);
        frames(1);
        Image img = render->readFrame();
        ASSERT_EQ(img.width, 1444);
        ASSERT_EQ(img.height, 650);
        Color box = seen(img, {0, 0.5f, 0});
        EXPECT_GT(box.r, 0.3f);
        EXPECT_LT(box.g, 0.5f * box.r);
        // The lit ground and the frame's far corner are drawn too, not only the corner of
        // the frame the smaller view covers.
        Color ground = seen(img, {1.5f, 0, -2});
        EXPECT_GT(sum(ground), sum(img.pixel(722, 3)) + 0.1f);
        Color corner = img.pixel(1440, 640);
        EXPECT_GT(sum(corner), 0.02f) << "the bottom right corner is not drawn";
    }
    setGraphicsQuality(1);
}

TEST_F(RenderSystemTest, WorldRightIsScreenRight) {
    loadText(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [1, 1, 1, 1]}]},
      {"name": "Right", "position": [2, 0, 8], "components": [{"type": "MeshRenderer", "color": [0, 1, 0, 1]}]},
      {"name": "Left", "position": [-2, 0, 8], "components": [{"type": "MeshRenderer", "color": [0, 0, 1, 1]}]}]})");
    frames(1);
    Image img = render->readFrame();
    Color right = seen(img, {2, 0, 8}), left = seen(img, {-2, 0, 8});
    EXPECT_GT(Camera::main()->worldToScreen({2, 0, 8}).x, 722);
    EXPECT_GT(right.g, 0.5f);
    EXPECT_GT(left.b, 0.5f);
    // Faces wind the right way: the box's near face is drawn, not its far one seen through it.
    EXPECT_LT(right.r + right.b, 0.2f);
}

TEST_F(RenderSystemTest, CullingMaskShowsOnlyItsLayers) {
    struct Case {
        const char* mask;
        const char* layer;
        bool shows;
    } cases[] = {{"[]", "Default", true},           {R"(["Radar"])", "Radar", true},
                 {R"(["Radar"])", "Invisible", false}, {R"(["Default", "Radar"])", "Default", true},
                 {R"(["Default"])", "Radar", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.layer);
        loadText(std::string(R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1], "cullingMask": )") +
                 c.mask + R"(}]},
          {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [1, 1, 1, 1]}]},
          {"name": "Blip", "layer": ")" + c.layer + R"(", "position": [0, 0, 5],
           "components": [{"type": "MeshRenderer", "color": [1, 1, 0, 1]}]}]})");
        frames(1);
        Color at = seen(render->readFrame(), {0, 0, 5});
        EXPECT_EQ(at.r > 0.5f, c.shows);
    }
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndIntoRenderTextures) {
    loadText(R"({"objects": [
      {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [1, 1, 1, 1]}]},
      {"name": "minimap", "components": [{"type": "RenderTexture", "width": 128, "height": 96}]},
      {"name": "Top", "position": [0, 0, 0], "components": [{"type": "Camera", "depth": 5, "clearColor": [0, 0, 0, 1]}]},
      {"name": "Under", "position": [0, 0, 0], "components": [{"type": "Camera", "depth": -1, "clearColor": [0, 1, 0, 1]}]},
      {"name": "Mini", "position": [0, 20, 5], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "targetTexture": "minimap", "orthographic": true, "orthographicSize": 4,
                       "cullingMask": ["Radar"], "clearColor": [0, 0, 0.5, 1]}]},
      {"name": "Blip", "layer": "Radar", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 1]}]}]})");
    frames(1);
    // "Top" (depth 5) draws last and clears the frame to black over "Under"'s green.
    Image frame = render->readFrame();
    EXPECT_LT(frame.pixel(5, 5).g, 0.1f);
    RenderTexture* rt = RenderTexture::find("minimap");
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(rt->glTexture(), 0u);
    Image mini = gl::readPixels(rt->target()->framebuffer(), 128, 96);
    EXPECT_GT(mini.pixel(64, 48).r, 0.5f);   // the blip below the minimap camera
    EXPECT_GT(mini.pixel(2, 2).b, 0.4f);     // its own clear colour round it
    // A disabled camera draws nothing: with both frame cameras off the frame stays black.
    object("Top").getComponent<Camera>()->setEnabled(false);
    object("Under").getComponent<Camera>()->setEnabled(false);
    frames(1);
    EXPECT_LT(sum(render->readFrame().pixel(5, 5)), 0.01f);
}

TEST_F(RenderSystemTest, EmissionAndAmbientChangeAtRunTime) {
    loadText(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [0, 0, 0, 1]}]},
      {"name": "Sign", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "color": [1, 1, 1, 1]}]}]})");
    frames(1);
    EXPECT_LT(sum(seen(render->readFrame(), {0, 0, 5})), 0.02f);  // no light at all: black
    auto* mr = object("Sign").getComponent<MeshRenderer>();
    mr->setColor("_EmissionColor", {0, 1, 0, 1});
    frames(1);
    Color glow = seen(render->readFrame(), {0, 0, 5});
    EXPECT_GT(glow.g, 0.9f);
    EXPECT_LT(glow.r, 0.1f);
    mr->setColor("_EmissionColor", {0, 0, 0, 1});
    renderSettings().ambientLight = {0.5f, 0.5f, 0.5f, 1};
    frames(1);
    float grey = sum(seen(render->readFrame(), {0, 0, 5}));
    renderSettings().ambientLight = {1, 1, 1, 1};
    frames(1);
    float white = sum(seen(render->readFrame(), {0, 0, 5}));
    EXPECT_GT(grey, 0.5f);
    EXPECT_GT(white, grey + 0.5f);
}

TEST_F(RenderSystemTest, ScreenshotsHaveTheRenderSizeTimesTheFactor) {
    loadText(kNightScene);
    for (int k : {1, 2, 4}) {
        SCOPED_TRACE(k);
        std::string path = dir.file("shot" + std::to_string(k) + ".png");
        ASSERT_TRUE(requestScreenshot(path, k));
        frames(1);
        Image shot = Image::readPng(path);
        EXPECT_EQ(shot.width, 1444 * k);
        EXPECT_EQ(shot.height, 650 * k);
        // The same picture, larger: the box is where it is at the normal size.
        Vec3 s = Camera::main()->worldToScreen({0, 0.5f, 0});
        EXPECT_GT(shot.pixel(int(s.x) * k, (650 - int(s.y)) * k).r, 0.3f);
    }
    // The frame after a super-size shot is back at the render size.
    frames(1);
    EXPECT_EQ(render->frameSize(), Vec2(1444, 650));
}

TEST_F(RenderSystemTest, BadValuesAreLoggedAndDrawNothing) {
    std::string log;
    logging::setCapture(&log);
    loadText(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "targetTexture": "nowhere"}]},
      {"name": "Cam2", "components": [{"type": "Camera", "cullingMask": ["NoSuchLayer"]}]},
      {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "teapot", "size": [-1, 0, 2]}]}]})");
    requestScreenshot("", 1);
    frames(2);
    logging::setCapture(nullptr);
    EXPECT_NE(log.find("no mesh named \"teapot\""), std::string::npos);
    EXPECT_NE(log.find("no render texture named \"nowhere\""), std::string::npos);
    EXPECT_NE(log.find("no layer \"NoSuchLayer\""), std::string::npos);
    EXPECT_NE(log.find("screenshot: no path given"), std::string::npos);
}

TEST_F(RenderSystemTest, WindowResizeKeepsTheRenderHeight) {
    struct Case {
        int w, h;
        Vec2 render;
    } cases[] = {{1000, 500, {1300, 650}}, {800, 800, {650, 650}}, {2888, 1300, {1444, 650}}};
    for (const Case& c : cases) {
        render->window().setSize(c.w, c.h);
        EXPECT_EQ(render->window().renderSize(), c.render) << c.w << "x" << c.h;
        EXPECT_EQ(render->window().windowToRender({float(c.w) / 2, 0}), Vec2(c.render.x / 2, 650));
    }
    frames(1);
    EXPECT_EQ(render->frameSize(), Vec2(1444, 650));
}

TEST_F(RenderSystemTest, DeveloperOverlayDrawsWhenShown) {
    loadText(kNightScene);
    DevOverlay* overlay = render->overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->available());
    frames(1);
    EXPECT_EQ(overlay->lastVertexCount(), 0);
    overlay->setVisible(true);
    overlay->select(&object("Box"));
    frames(2);
    EXPECT_GT(overlay->lastVertexCount(), 100);
}

TEST_F(RenderSystemTest, EffectsBlendOverTheScene) {
    loadText(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [0, 0, 0, 1], "skyGradient": false}]},
      {"name": "Flare", "position": [0, 0, 8], "components": [{"type": "LensFlare", "brightness": 1, "size": 2}]},
      {"name": "Fire", "position": [-3, -1, 8], "components": [{"type": "ParticleSystem", "preset": "fire"}]},
      {"name": "Laser", "components": [{"type": "LineRenderer", "positions": [[-5, 1.5, 8], [5, 1.5, 8]],
          "startWidth": 0.2, "endWidth": 0.2, "startColor": [1, 0, 0, 1], "endColor": [1, 0, 0, 1]}]},
      {"name": "Sign", "position": [3, -1, 8], "components": [{"type": "SpriteRenderer", "color": [0, 1, 0, 1]}]},
      {"name": "Wall", "position": [0, 0, 12], "components": [{"type": "MeshRenderer", "size": [30, 20, 1],
          "color": [0.2, 0.2, 0.2, 1]}]}]})");
    frames(30);
    Image img = render->readFrame();
    EXPECT_TRUE(img.writePng((std::filesystem::temp_directory_path() / "zn_effects.png").string()));
    Color flare = seen(img, {0, 0, 8}), fire = seen(img, {-3, -0.5f, 8}), laser = seen(img, {0, 1.5f, 8}),
          sign = seen(img, {3, -1, 8}), wall = seen(img, {0, -3, 12});
    EXPECT_LT(sum(wall), 0.02f);  // unlit: black
    EXPECT_GT(sum(flare), 1.5f);
    EXPECT_GT(fire.r, 0.3f);
    EXPECT_GT(fire.r, fire.b);
    EXPECT_GT(laser.r, 0.8f);
    EXPECT_LT(laser.g, 0.2f);
    EXPECT_GT(sign.g, 0.8f);
    // A flare dimmed to nothing leaves the wall black.
    object("Flare").getComponent<LensFlare>()->brightness = 0;
    frames(1);
    EXPECT_LT(sum(seen(render->readFrame(), {0, 0, 8})), 0.05f);
}

using HeadlessRenderTest = test::EngineTest;

TEST_F(HeadlessRenderTest, WithoutARendererScreenshotsAreSkippedAndCamerasStillProject) {
    loadText(kNightScene);
    frames(2);
    EXPECT_FALSE(requestScreenshot(dir.file("none.png"), 4));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->targetSize(), defaultRenderSize());
    // A ray through the screen point of a world point passes through that point.
    for (Vec3 p : {Vec3(0, 0.5f, 0), Vec3(3, 1, 10), Vec3(-4, 0, 2)}) {
        Vec3 s = cam->worldToScreen(p);
        EXPECT_GT(s.z, 0);
        Camera::Ray r = cam->screenToRay({s.x, s.y});
        Vec3 toP = p - r.origin;
        EXPECT_NEAR(glm::length(glm::cross(toP, r.direction)) / glm::length(toP), 0, 1e-3f);
    }
    EXPECT_LT(cam->worldToScreen({0, 0, -20}).z, 0);  // behind the camera
}

}  // namespace
}  // namespace zn
