#pragma once
// A scene's bed of sound and its music: the night-city ambience loop (rain with a roll of
// thunder now and then where the level has rain, a far siren every so often), and the
// music: a calm and a tense layer that loop in step and cross-fade to tense while any
// enemy knows of the player, and a sting when the level is won or lost. A scene with only
// a calm clip (the menu) plays that as its theme.
//
// The music follows the "Music" and "MusicVolume" settings and every sound the master volume. While the game
// is paused the music ducks and the ambience stops; while a full-screen ad plays all of it
// is silent. Nothing here draws on the game's random numbers, so a seeded run plays the same.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Dsp.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Soundscape : public Component {
public:
    static void describe(Type<Soundscape>& t);

    AudioClip bed;               // the ambience loop
    // A rain loop over the bed and thunder now and then; a level whose GameManager has rain
    // rains too, and its thunder rolls a moment after each lightning flash.
    bool rain = false;
    AudioClip calm;              // the music's calm layer (the whole theme in the menu)
    AudioClip tense;             // the tense layer, as long as the calm one
    AudioClip complete;          // sting when completePanel shows
    AudioClip failed;            // sting when failedPanel shows
    Object* completePanel = nullptr;
    Object* failedPanel = nullptr;
    float bedVolume = 0.35f;
    float musicVolume = 0.45f;
    float fadeSeconds = 1.5f;    // calm-to-tense cross-fade
    float sirenEvery = 26;       // seconds between far sirens; 0 never
    bool tenseLeads = false;     // an enemy knows of the player: the tense layer leads
    float bedLevel = 0;          // the ambience's volume as last set (0..1)
    float musicLevel = 0;        // the music's volume as last set, both layers together
    int thunderRolls = 0;        // thunder heard so far

    // The music setting (0 off .. 1 full), from the preferences when a scene starts and
    // whenever the settings change (audiosettings::apply).
    static float musicSetting;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool anyEnemyAlerted();
    void playSting();
    bool raining() const;
    void scheduleThunder(double now);

    Voice bed_, rain_, calm_, tense_;
    float tenseMix_ = 0;         // 0 calm .. 1 tense
    bool over_ = false;          // the level is won or lost: the music has made way for a sting
    float musicFade_ = 1;        // falls to 0 once the level is over
    double nextCheck_ = 0;
    double nextSiren_ = 0;
    double nextThunder_ = 0;
    int flashesSeen_ = 0;        // the level's lightning flashes already given their thunder
    synth::Noise schedule_{0x2545F491u};  // own sequence for siren and thunder gaps
};

}  // namespace zn
