// Every scene the game ships, and every template a scene copies at run time, loads with
// all its required references filled. Scenes added to content/scenes/ are checked as
// they land: a field its component marks required that a scene leaves empty fails here
// with the file, the object and the field named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/data/SceneLoader.h"
#include "tests/support/ContentScenes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

// The templates that components of a loaded scene copy while it plays.
std::set<std::string> templatesCopiedByFields(const Scene& scene) {
    std::set<std::string> out;
    for (const auto& o : scene.objects())
        for (const auto& c : o->components())
            if (const TypeInfo* t = c->type())
                for (const FieldInfo& f : t->fields)
                    if (f.holdsTemplate)
                        if (Value v = f.write(*c); v.isString() && !v.asString().empty()) out.insert(v.asString());
    return out;
}

class ContentScenes : public EngineTest {};

TEST_F(ContentScenes, LeaveNoRequiredReferenceEmpty) {
    ASSERT_EQ(missingRequiredPolicy(), MissingRequired::Fail);
    std::set<std::string> copied;
    forEachContentScene([&](const std::string&, const Scene& scene) {
        EXPECT_EQ(scene.partial(), "") << "a scene the game ships is whole, not a stand-in";
        for (const std::string& name : templatesCopiedByFields(scene)) copied.insert(name);
    });
    for (const std::string& name : copied) {
        SCOPED_TRACE("template " + name + " (copied while a scene plays)");
        try {
            loadSceneText(R"({"objects": [{"template": ")" + name + R"("}]})", 2,
                          "content/templates/" + name + ".json");
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(ContentScenesRun, AHeadlessRunRefusesAnEmptyRequiredReference) {
    // Level 1 with the nose left unwired: the run stops at the load and names the field.
    TempDir dir;
    std::stringstream level;
    level << std::ifstream(ZN_SOURCE_DIR "/content/scenes/2_level1.json").rdbuf();
    std::string text = level.str();
    // The wiring as written, whatever the line breaks around it.
    static const std::regex wired(R"re("nose": "player.mnose",\s*)re");
    ASSERT_TRUE(std::regex_search(text, wired)) << "level 1 wires the nose";
    text = std::regex_replace(text, wired, "", std::regex_constants::format_first_only);
    std::ofstream(dir.file("2_level1.json")) << text;
    std::string out;
    EXPECT_EQ(runZanter("--headless --scene-file " + dir.file("2_level1.json") + " --seconds 1 --data-dir " + dir.path(), &out), 3);
    EXPECT_NE(out.find(dir.file("2_level1.json") + R"(: object "hud.UIController": field "UIController.nose": required)"),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace zn::test
