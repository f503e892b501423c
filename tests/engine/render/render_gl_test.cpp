// The GL layer on its own: a window on the offscreen driver, a lit view drawn into a
// render target, read back and written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RenderData.h"
#include "engine/render/Window.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/SceneRenderer.h"

namespace zn {
namespace {

// A night test view: a red box at the origin under a lamp, a grey ground, a dark sky.
struct TestScene {
    // The queue below holds bare pointers into box and ground, so the scene must stay alive until
    // drawView has returned.
    std::shared_ptr<Mesh> box = Mesh::box({1, 1, 1});
    std::shared_ptr<Mesh> ground = Mesh::plane(40, 40);
    RenderQueue queue;
    CameraView view;
    Environment env;

    // The lamp is queued before the moon, and SunShadowDarkensTheGroundBesideTheBox relies on that
    // order when it erases the first light.
    TestScene(float aspect, ShadowMode shadows) {
        DrawItem b;
        b.mesh = box.get();
        // Lifting the box by half its height stands it on the ground at y = 0.
        b.model = glm::translate(Mat4(1), Vec3(0, 0.5f, 0));
        b.look.color = {1, 0, 0, 1};
        queue.opaque.push_back(b);
        DrawItem g;
        g.mesh = ground.get();
        g.look.color = {0.4f, 0.4f, 0.4f, 1};
        queue.opaque.push_back(g);
        LightItem lamp;
        lamp.type = LightType::Point;
        lamp.position = {1.5f, 3, -2};
        lamp.range = 12;
        lamp.intensity = 2;
        lamp.color = {1, 0.9f, 0.7f, 1};
        queue.lights.push_back(lamp);
        LightItem moon;
        moon.type = LightType::Directional;
        moon.direction = glm::normalize(Vec3(0.4f, -1, 0.3f));
        moon.intensity = 0.4f;
        moon.color = {0.6f, 0.7f, 1, 1};
        moon.shadows = shadows;
        queue.lights.push_back(moon);
        env.ambient = {0.15f, 0.15f, 0.2f, 1};
        view.position = {0, 2, -6};
        view.view = glm::lookAt(view.position, Vec3(0, 0.5f, 0), Vec3(0, 1, 0));
        view.projection = glm::perspective(glm::radians(60.0f), aspect, view.nearPlane, view.farPlane);
        view.clearColor = {0.02f, 0.03f, 0.08f, 1};
    }

    // Where a world point lands in a top-down picture of width x height.
    glm::ivec2 pixelOf(Vec3 p, int width, int height) const {
        // The point must be in front of the camera, because the divide by c.w has no guard and a
        // point outside the view gives a pixel outside the picture. The y term is negated since
        // row 0 is the top: ndc y = 1 gives row 0 and -1 gives height. The box centre is also the
        // look-at target, so it has ndc (0, 0) and lands near (722, 325) in a 1444 x 650 picture.
        Vec4 c = view.projection * view.view * Vec4(p, 1);
        Vec3 ndc = Vec3(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * float(width)), int((0.5f - ndc.y * 0.5f) * float(height))};
    }
};

// The parameter is the value given to ZN_GL, and every test gets its own window and renderer.
class RenderGl : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The variable has to be set before the Window is constructed and is cleared right after,
        // so it does not carry over into later tests in this process. A failed assertion here
        // keeps the test body from running.
        setenv("ZN_GL", GetParam(), 1);
        WindowOptions o;
        o.hidden = true;
        window = std::make_unique<Window>(o);
        unsetenv("ZN_GL");
        ASSERT_TRUE(window->ok());
        ASSERT_TRUE(renderer.init());
    }
    // Declared before the renderer so that it is destroyed after it: the GL context outlives the
    // objects made in it.
    std::unique_ptr<Window> window;
    gl::SceneRenderer renderer;
};

TEST_P(RenderGl, OpensTheAskedContextWithTheRenderHeight) {
    EXPECT_EQ(window->isGles(), std::string(GetParam()) == "gles");
    EXPECT_EQ(window->renderSize(), Vec2(1444, 650));
    EXPECT_EQ(Window::current(), window.get());
    // Window pixels are y down from the top-left; render pixels y up from the bottom-left.
    EXPECT_EQ(window->windowToRender({0, 0}), Vec2(0, 650));
    EXPECT_EQ(window->windowToRender({1444, 650}), Vec2(1444, 0));
}

TEST_P(RenderGl, LitBoxShowsWhereItIsAndTheSkyStaysDark) {
    for (ShadowMode mode : {ShadowMode::None, ShadowMode::Hard, ShadowMode::Soft}) {
        SCOPED_TRACE(int(mode));
        // A new target for each mode, so the picture read back cannot be left over from the
        // previous mode.
        gl::FrameBuffer target;
        ASSERT_TRUE(target.ensureColor(1444, 650));
        // drawView takes no target argument, so the one to draw into must be bound first.
        target.bind();
        TestScene scene(1444.0f / 650.0f, mode);
        renderer.drawView(scene.view, scene.queue, scene.env);
        Image img = gl::readPixels(target.framebuffer(), 1444, 650);
        ASSERT_EQ(img.width, 1444);

        glm::ivec2 at = scene.pixelOf({0, 0.5f, 0}, 1444, 650);
        Color box = img.pixel(at.x, at.y);
        EXPECT_GT(box.r, 0.3f);
        // Compared with the box's own red, so the check holds however brightly the lamp lights it.
        EXPECT_LT(box.g, box.r * 0.5f);
        EXPECT_LT(box.b, box.r * 0.5f);

        Color sky = img.pixel(720, 5);
        EXPECT_LT(sky.r + sky.g + sky.b, 0.5f);
        EXPECT_GT(sky.b, sky.r);  // night blue, not black or grey
        // The box and the ground make one call each, and the count stays 2 when shadows are on.
        EXPECT_EQ(renderer.viewStats().drawCalls, 2);
        EXPECT_EQ(renderer.viewStats().shadowCasters, mode == ShadowMode::None ? 0 : 2);
    }
}

TEST_P(RenderGl, SunShadowDarkensTheGroundBesideTheBox) {
    // Only the sun, falling towards +x: the box's shadow lies on its +x side.
    for (ShadowMode mode : {ShadowMode::None, ShadowMode::Hard, ShadowMode::Soft}) {
        SCOPED_TRACE(int(mode));
        TestScene scene(1444.0f / 650.0f, mode);
        // With the lamp gone the moon moves to index 0, which the next two lines change.
        scene.queue.lights.erase(scene.queue.lights.begin());
        scene.queue.lights[0].intensity = 1.5f;
        // At 45 degrees the 1 m high box throws its shadow from x = 0.5 to x = 1.5, so the sample
        // at x = 1 falls in the middle of it and the one at x = -1 stays in the open.
        scene.queue.lights[0].direction = glm::normalize(Vec3(1, -1, 0));
        gl::FrameBuffer target;
        ASSERT_TRUE(target.ensureColor(1444, 650));
        target.bind();
        renderer.drawView(scene.view, scene.queue, scene.env);
        Image img = gl::readPixels(target.framebuffer(), 1444, 650);
        auto brightness = [&](Vec3 p) {
            glm::ivec2 at = scene.pixelOf(p, 1444, 650);
            Color c = img.pixel(at.x, at.y);
            return c.r + c.g + c.b;
        };
        float shaded = brightness({1.0f, 0, 0}), open = brightness({-1.0f, 0, 0});
        // The two points mirror each other about the camera's plane x = 0, so without shadows they
        // should match; 0.05 is the tolerance on the sum of three channels.
        if (mode == ShadowMode::None) EXPECT_NEAR(shaded, open, 0.05f);
        else EXPECT_LT(shaded, 0.6f * open);
    }
}

TEST_P(RenderGl, ScreenshotPngHasTheTargetSize) {
    gl::FrameBuffer target;
    ASSERT_TRUE(target.ensureColor(722, 325));
    target.bind();
    TestScene scene(722.0f / 325.0f, ShadowMode::Soft);
    renderer.drawView(scene.view, scene.queue, scene.env);
    // The context name is part of the file name, so the gl and gles runs never share a file.
    auto path = std::filesystem::temp_directory_path() / ("zn_render_" + std::string(GetParam()) + ".png");
    ASSERT_TRUE(gl::readPixels(target.framebuffer(), 722, 325).writePng(path.string()));
    Image back = Image::readPng(path.string());
    EXPECT_EQ(back.width, 722);
    EXPECT_EQ(back.height, 325);
    glm::ivec2 at = scene.pixelOf({0, 0.5f, 0}, 722, 325);
    EXPECT_GT(back.pixel(at.x, at.y).r, 0.3f);
    std::filesystem::remove(path);
}

// Runs each test above once per context; the lambda makes the test names end in /gl or /gles.
INSTANTIATE_TEST_SUITE_P(Contexts, RenderGl, ::testing::Values("gl", "gles"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zn
