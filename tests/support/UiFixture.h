#pragma once
// A headless engine with the UI system, laid out for a 1444 x 650 render target.
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui::setRenderSize({1444, 650});
        uiSystem = engine->addSystem(std::make_unique<UiSystem>());
    }
    void TearDown() override {
        EngineTest::TearDown();
        ui::setRenderSize({0, 0});
    }
    Object* obj(const std::string& path) { return scene().find(path, true); }
    // A press and release at a point, one frame each, through the real pointer path.
    void tap(Vec2 p) {
        input().setPointer(p, true);
        frames(1);
        input().setPointer(p, false);
        frames(1);
    }
    UiSystem* uiSystem = nullptr;
};

}  // namespace zn::test
