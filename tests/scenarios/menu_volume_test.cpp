// The settings panel's volume sliders: a drag stores the volume in percent and the music
// and the master volume follow at once; stored volumes show on the sliders and carry into
// a level; a damaged stored volume plays at full and is reported once.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/Prefs.h"
#include "tests/scenarios/MenuRun.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(MenuVolume, DraggingASliderStoresItAndTheMixFollows) {
    struct Case {
        const char* slider;
        double at;  // where along the slider the finger lands
        const char* key;
        int stored;
        double musicShare;  // of the scene's music volume, as the mix plays it after
    } cases[] = {
        {"musicVolumeSlider", 0.3, "prefs.MusicVolume", 30, 0.3},
        {"musicVolumeSlider", -0.5, "prefs.MusicVolume", 0, 0.0},  // left of its start: none
        {"soundVolumeSlider", 0.0, "prefs.SoundVolume", 0, 0.0},    // master off: no music either
        {"soundVolumeSlider", 0.5, "prefs.SoundVolume", 50, 0.5},
    };
    for (const Case& c : cases) {
        MenuRun m;
        ASSERT_EQ(m.run(std::string(R"({"at": 3.5, "press": "SettingsButton"}
{"at": 4.0, "press": ")") + c.slider + R"(", "point": [)" + std::to_string(c.at) + R"(, 0.5]}
{"at": 4.2, "dump": ["prefs.SoundVolume", "prefs.MusicVolume", ")" + c.slider + R"(.Slider.value", "Soundscape.Soundscape.musicLevel", "Soundscape.Soundscape.musicVolume"]}
{"at": 4.3, "quit": true})"),
                  0)
            << m.log();
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 1u) << c.slider;
        EXPECT_EQ(d[0][c.key], c.stored) << c.slider << " at " << c.at;
        EXPECT_NEAR(d[0][std::string(c.slider) + ".Slider.value"].get<double>(), c.stored / 100.0, 1e-6);
        EXPECT_NEAR(d[0]["Soundscape.Soundscape.musicLevel"].get<double>(),
                    d[0]["Soundscape.Soundscape.musicVolume"].get<double>() * c.musicShare, 1e-4)
            << c.slider << " at " << c.at;
    }
}

TEST(MenuVolume, StoredVolumesShowOnTheSlidersAndADamagedOneIsReported) {
    MenuRun m;
    m.store().SetInt("MusicVolume", 40);
    m.store().SetInt("SoundVolume", 250);
    ASSERT_EQ(m.run(R"({"at": 3.5, "dump": ["musicVolumeSlider.Slider.value", "soundVolumeSlider.Slider.value", "Soundscape.Soundscape.musicLevel", "Soundscape.Soundscape.musicVolume"]}
{"at": 3.6, "quit": true})"),
              0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NEAR(d[0]["musicVolumeSlider.Slider.value"].get<double>(), 0.4, 1e-6);
    EXPECT_NEAR(d[0]["soundVolumeSlider.Slider.value"].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(d[0]["Soundscape.Soundscape.musicLevel"].get<double>(),
                d[0]["Soundscape.Soundscape.musicVolume"].get<double>() * 0.4, 1e-4);
    EXPECT_EQ(m.logCount("\"SoundVolume\""), 1) << m.log();
}

TEST(MenuVolume, ALevelPlaysItsMusicAtTheStoredVolume) {
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("MusicVolume", 50);
    }
    std::ofstream(dir.file("s.jsonl")) << R"({"at": 2, "dump": ["Soundscape.Soundscape.musicLevel", "Soundscape.Soundscape.musicVolume"]})"
                                       << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene 2 --seconds 2.5 --script " + dir.file("s.jsonl") + " --data-dir " + dir.path(), &out), 0)
        << out;
    std::ifstream in(dir.file("dump.jsonl"));
    auto line = nlohmann::json::parse(in);
    EXPECT_NEAR(line["values"]["Soundscape.Soundscape.musicLevel"].get<double>(),
                line["values"]["Soundscape.Soundscape.musicVolume"].get<double>() * 0.5, 1e-4);
}

}  // namespace
}  // namespace zn::test
