// What each camera of the shipped scenes draws. The minimap's map is a set of glowing slabs
// lying on the streets in the "Radar" layer: a camera that draws into the frame and shows
// that layer covers the street in pale slabs (the menu and the level-complete camera once
// did). The minimap cameras draw no shadows and use no lamps: the map glows by its own
// colour, and every lamp over the city would cost it a round of the light loop per pixel.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "tests/support/ContentScenes.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class ContentCameras : public EngineTest {};

TEST_F(ContentCameras, OnlyTheMinimapDrawsTheMapAndItDrawsItUnlit) {
    const int radar = layerFromName("Radar");
    ASSERT_GE(radar, 0);
    int minimaps = 0, frameCameras = 0;
    forEachContentScene([&](const std::string&, const Scene& scene) {
        for (const auto& o : scene.objects())
            for (Camera* c : o->getComponents<Camera>()) {
                SCOPED_TRACE("camera on \"" + o->name + "\"");
                if (c->targetTexture == "minimap") {
                    ++minimaps;
                    EXPECT_TRUE(c->showsLayer(radar));
                    EXPECT_FALSE(c->shadows);
                    EXPECT_FALSE(c->lamps);
                } else if (c->targetTexture.empty()) {
                    ++frameCameras;
                    EXPECT_FALSE(c->showsLayer(radar)) << "draws the minimap's map slabs over the streets";
                }
            }
    });
    // Every level has a minimap; the menu, the levels' follow cameras and the players'
    // level-complete cameras draw into the frame.
    EXPECT_GE(minimaps, 10);
    EXPECT_GE(frameCameras, 21);
}

}  // namespace
}  // namespace zn::test
