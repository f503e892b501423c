// AudioSource and AudioListener in a running headless scene on the dummy driver.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class AudioSourceTest : public EngineTest {
protected:
    AudioSource* source(const std::string& name) { return scene().find(name)->getComponent<AudioSource>(); }
    void run(float seconds) { frames(int(seconds * 50 + 0.5f), 0.02f); }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthAndStops) {
    loadText(R"({"objects": [
        {"name": "Cam", "components": [{"type": "AudioListener"}]},
        {"name": "Gun", "components": [{"type": "AudioSource", "clip": "gunshot", "playOnAwake": false}]},
        {"name": "Till", "components": [{"type": "AudioSource", "clip": "cash"}]}]})");
    AudioSource* gun = source("Gun");
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_TRUE(source("Till")->isPlaying());  // playOnAwake
    gun->Play();
    EXPECT_TRUE(gun->isPlaying());
    run(0.5f);
    EXPECT_TRUE(gun->isPlaying());
    run(0.6f);  // the shot is 0.9 s long, the till 1 s
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_FALSE(source("Till")->isPlaying());
    gun->Play();
    gun->Stop();
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_TRUE(AudioDevice::get().real());  // the dummy driver opened
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndOverlap) {
    loadText(R"({"objects": [{"name": "Player", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})");
    AudioSource* s = source("Player");
    s->PlayOneShot(AudioClip::named("grunt"));
    s->PlayOneShot(AudioClip::named("laugh_male"));
    EXPECT_TRUE(s->isPlaying());
    run(0.6f);
    EXPECT_TRUE(s->isPlaying());  // the laugh is longer than the grunt
    run(1.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->call("PlayOneShot", {Value("punch")}));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->call("PlayOneShot", {Value("kazoo")}));
}

TEST_F(AudioSourceTest, PitchVariationPlaysRepeatsAtOtherPitchesWithinItsRange) {
    loadText(R"({"objects": [{"name": "Fist", "components": [
        {"type": "AudioSource", "playOnAwake": false, "pitchVariation": 600}]}]})");
    AudioSource* s = source("Fist");
    const float length = AudioClip::named("laugh_male").length();
    // A higher step is shorter: how long each repeat plays tells its pitch.
    std::vector<float> heard;
    for (int i = 0; i < 4; ++i) {
        s->PlayOneShot(AudioClip::named("laugh_male"));
        int frames = 0;
        while (s->isPlaying() && frames < 1000) {
            run(0.02f);
            ++frames;
        }
        heard.push_back(float(frames) * 0.02f);
    }
    for (float h : heard) {
        EXPECT_GE(h, length * 0.70f - 0.03f);
        EXPECT_LE(h, length * 1.42f + 0.03f);
    }
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_GT(std::abs(heard[i] - heard[i - 1]), 0.02f) << "repeat " << i;
}

TEST_F(AudioSourceTest, LoopsRunUntilStoppedAndRealTimeKeepsGoingUnderPause) {
    loadText(R"({"objects": [{"name": "Car", "components": [{"type": "AudioSource", "clip": "engine", "loop": true}]}]})");
    AudioSource* s = source("Car");
    engine->time().timeScale = 0;
    run(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->playTime(), 1.0f, 0.05f);  // 5 s into a 2 s loop
    s->Pause();
    run(1);
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->playTime(), 1.0f, 0.05f);
    EXPECT_TRUE(s->call("Stop"));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndDisabledSourcesDoNotPlay) {
    loadText(R"({"objects": [{"name": "Rain", "components": [{"type": "AudioSource", "clip": "rain", "loop": true}]}]})");
    AudioSource* s = source("Rain");
    ASSERT_TRUE(s->isPlaying());
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    std::string log;
    logging::setCapture(&log);
    s->Play();
    logging::setCapture(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NE(log.find("disabled"), std::string::npos);
    s->setEnabled(true);  // playOnAwake plays again on enable
    EXPECT_TRUE(s->isPlaying());
    scene().find("Rain")->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, UnknownClipNameFailsTheSceneWithItsName) {
    const std::string path = dir.file("scene_3.json");
    std::ofstream(path) << R"({"objects": [{"name": "X", "components": [{"type": "AudioSource", "clip": "kazoo"}]}]})";
    std::string error;
    EXPECT_FALSE(engine->scenes().loadFileNow(path, 3, &error));
    EXPECT_NE(error.find("kazoo"), std::string::npos) << error;
}

}  // namespace
}  // namespace zn::test
