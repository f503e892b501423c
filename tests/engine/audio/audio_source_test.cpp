// AudioSource and AudioListener in a running headless scene on the dummy driver.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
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

// A street of humming lamps: only the few nearest the listener hold a voice, the rest play
// on in silence and take one again when the listener comes near.
TEST_F(AudioSourceTest, OnlyTheLoudestPositionalLoopsHoldAVoice) {
    engine->addSystem(std::make_unique<AudioSystem>());
    std::string objects = R"({"name": "Ears", "components": [{"type": "AudioListener"}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": "rain", "loop": true}]})";
    const int lamps = 8;
    for (int i = 0; i < lamps; ++i)
        objects += R"(, {"name": "Lamp)" + std::to_string(i) + R"(", "position": [)" + std::to_string(1 + i) +
                   R"(, 0, 0], "components": [{"type": "AudioSource", "clip": "lamp_hum", "loop": true,
                   "spatialBlend": 1, "minDistance": 0.5, "maxDistance": 20}]})";
    loadText(R"({"objects": [)" + objects + "]}");
    run(0.1f);
    ASSERT_EQ(AudioSource::playingLoopCount(), lamps);
    EXPECT_EQ(AudioSource::soundingLoopCount(), AudioSource::kMaxPositionalLoops);
    for (int i = 0; i < lamps; ++i) {
        AudioSource* lamp = source("Lamp" + std::to_string(i));
        EXPECT_TRUE(lamp->isPlaying()) << i;
        EXPECT_EQ(lamp->sounding, i < AudioSource::kMaxPositionalLoops) << "the nearest sound, lamp " << i;
    }
    EXPECT_TRUE(source("Radio")->isPlaying());  // a plain loop is no positional one: it always plays

    // Beyond every lamp's reach none holds a voice; back at the far end, the far ones do.
    scene().find("Ears")->transform().setPosition(Vec3(0, 0, 100));
    run(0.1f);
    EXPECT_EQ(AudioSource::soundingLoopCount(), 0);
    EXPECT_TRUE(source("Lamp0")->isPlaying());
    scene().find("Ears")->transform().setPosition(Vec3(lamps + 1, 0, 0));
    run(0.1f);
    EXPECT_TRUE(source("Lamp7")->sounding);
    EXPECT_FALSE(source("Lamp0")->sounding);
    source("Lamp7")->Stop();
    run(0.1f);
    EXPECT_EQ(AudioSource::playingLoopCount(), lamps - 1);
    EXPECT_EQ(AudioSource::soundingLoopCount(), AudioSource::kMaxPositionalLoops);
    EXPECT_TRUE(source("Lamp3")->sounding);  // the next nearest took the freed voice
}

// Silent mode mutes what plays and what starts meanwhile, and gives each its volume back.
TEST_F(AudioSourceTest, SilencedOutputComesBackAtTheVolumesItHad) {
    loadText(R"({"objects": [{"name": "Ears", "components": [{"type": "AudioListener"}]}]})");
    ASSERT_TRUE(AudioDevice::get().real());
    AudioDevice& d = AudioDevice::get();
    Voice engineVoice = d.play(*AudioClip::named("engine").data(), true, 0.25f, 0);
    run(0.1f);
    EXPECT_NEAR(d.outputVolume(engineVoice), 0.25f, 0.01f);
    d.setSilenced(true);
    Voice later = d.play(*AudioClip::named("engine").data(), true, 0.75f, 0);
    d.set(engineVoice, 0.5f, 0);  // the game goes on setting volumes while silenced
    run(0.1f);
    EXPECT_EQ(d.loudestOutput(), 0.0f);
    EXPECT_EQ(d.outputVolume(later), 0.0f);
    d.setSilenced(false);
    EXPECT_NEAR(d.outputVolume(engineVoice), 0.5f, 0.01f);
    EXPECT_NEAR(d.outputVolume(later), 0.75f, 0.01f);
    EXPECT_GE(d.loudestOutput(), 0.75f - 0.01f);
    d.stop(engineVoice);
    d.stop(later);
    EXPECT_EQ(d.outputVolume(later), 0.0f);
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
