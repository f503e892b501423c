// Sprites that are files: an Image asking for one that is missing or not a PNG fails the
// scene load naming the file, so a lost or damaged icon is caught when the scene loads
// instead of drawing as a plain box; drawn sprites and readable files load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Sprites.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

TEST(UiSpriteFiles, AMissingOrBrokenIconFailsTheLoadNamingItsFile) {
    TempDir content, data;
    std::filesystem::create_directories(content.file("sprites"));
    std::filesystem::copy_file(ZN_SOURCE_DIR "/content/sprites/hud_run.png", content.file("sprites/test_good_icon.png"));
    std::ofstream(content.file("sprites/test_broken_icon.png")) << "not a png";
    EngineConfig cfg;
    cfg.contentDir = content.path();
    cfg.dataDir = data.path();
    cfg.headless = true;
    Engine engine(cfg);
    struct Case {
        const char* sprite;
        std::string problem;  // "" loads
    } cases[] = {
        {"rounded", ""},
        {"test_good_icon", ""},
        {"test_missing_icon", content.file("sprites/test_missing_icon.png") + " is missing"},
        {"test_broken_icon", content.file("sprites/test_broken_icon.png") + " is not a readable PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const std::string text = std::string(R"({"objects": [{"id": "icon", "name": "Icon", "components": [)") +
                                 R"({"type": "RectTransform"}, {"type": "Image", "sprite": ")" + c.sprite + R"("}]}]})";
        try {
            loadSceneText(text, 2, "icons.json");
            EXPECT_EQ(c.problem, "") << "loaded";
            EXPECT_NE(ui::sprite(c.sprite), nullptr);
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(c.problem, "") << what;
            EXPECT_NE(what.find(R"(icons.json: object "icon": field "Image.sprite")"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace zn::test
