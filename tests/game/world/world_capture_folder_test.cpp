// Where screenshots go: the platform's pictures folder for the game, made when missing;
// only an absolute pictures folder counts; a headless run keeps them in its data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/world/CaptureScreen.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Checks how the screenshot folder is chosen from the environment and the engine's configuration.
// Each case sets the two variables, starts an engine and asks for the folder while that engine is
// alive. SetUp and TearDown put the process-wide environment back, so later tests don't inherit a
// temporary directory.
class CaptureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* k : {"XDG_PICTURES_DIR", "HOME"}) saved_.emplace_back(k, std::getenv(k) ? std::getenv(k) : "");
    }
    void TearDown() override {
        // An unset variable was saved as an empty string, so empty means unset here; one that was
        // set but empty also ends up unset.
        for (auto& [k, v] : saved_) v.empty() ? unsetenv(k) : setenv(k, v.c_str(), 1);
    }
    std::string folderWith(const char* pictures, const char* home, bool headless) {
        // A null pictures argument removes the variable, which stands for a system that names no
        // pictures folder.
        pictures ? setenv("XDG_PICTURES_DIR", pictures, 1) : unsetenv("XDG_PICTURES_DIR");
        setenv("HOME", home, 1);
        EngineConfig cfg;
        cfg.dataDir = dir.file("data");
        cfg.headless = headless;
        Engine engine(cfg);
        return CaptureScreen::folder();
    }
    TempDir dir;
    std::vector<std::pair<const char*, std::string>> saved_;
};

TEST_F(CaptureFolderTest, PicturesFolderThenHomeThenTheDataFolder) {
    const std::string pictures = dir.file("Pics");
    EXPECT_EQ(folderWith(pictures.c_str(), dir.path().c_str(), false), pictures + "/zanter");
    EXPECT_TRUE(std::filesystem::is_directory(pictures + "/zanter")) << "made when missing";
    EXPECT_EQ(folderWith(nullptr, dir.path().c_str(), false), dir.path() + "/Pictures/zanter");
    EXPECT_EQ(folderWith("relative/pics", dir.path().c_str(), false), dir.path() + "/Pictures/zanter")
        << "a relative pictures folder is not taken";
    EXPECT_EQ(folderWith(pictures.c_str(), dir.path().c_str(), true), dir.file("data")) << "headless";
    EXPECT_EQ(CaptureScreen::fileName(1), "Screenshot1.png");
}

}  // namespace
}  // namespace zn::test
