/*
 * Starts the ambience and music loops silent, then sets their volumes each frame from the state of
 * the game. Update is the hub: it watches the two end panels, polls the enemies to choose calm or
 * tense, works out the volume of each loop, and last plays the siren and thunder one-shots. The
 * tense flag sets only the direction in which a mix value moves, and that value alone feeds the
 * cross-fade. Timing runs on unscaled time, so fades go on while the game is paused.
 */
#include "game/level/Soundscape.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "game/actors/EnemyAI.h"
#include "game/level/AudioSettings.h"
#include "game/level/GameManager.h"

namespace zn {

float Soundscape::musicSetting = 1;

namespace {
constexpr float kPausedMusic = 0.3f;     // the music's share while the pause panel is up
constexpr float kRainVolume = 0.5f;      // of the bed volume
constexpr float kSirenVolume = 0.35f;    // of the bed volume
constexpr float kThunderVolume = 0.9f;   // of the bed volume
constexpr double kAlertCheckSeconds = 0.25;

// Clearing the handle matters for rain: Update starts the rain loop only while its handle is
// empty, so a stale one would keep it silent after a re-enable.
void stopVoice(Voice& v) {
    AudioDevice::get().stop(v);
    v = {};
}
}  // namespace

void Soundscape::describe(Type<Soundscape>& t) {
    t.field("bed", &Soundscape::bed)
        .field("rain", &Soundscape::rain)
        .field("calm", &Soundscape::calm)
        .field("tense", &Soundscape::tense)
        .field("complete", &Soundscape::complete)
        .field("failed", &Soundscape::failed)
        .field("completePanel", &Soundscape::completePanel)
        .field("failedPanel", &Soundscape::failedPanel)
        .field("bedVolume", &Soundscape::bedVolume)
        .field("musicVolume", &Soundscape::musicVolume)
        .field("fadeSeconds", &Soundscape::fadeSeconds)
        .field("sirenEvery", &Soundscape::sirenEvery)
        .field("tenseLeads", &Soundscape::tenseLeads)
        .field("bedLevel", &Soundscape::bedLevel)
        .field("musicLevel", &Soundscape::musicLevel)
        .field("thunderRolls", &Soundscape::thunderRolls);
}
ZN_COMPONENT(Soundscape)

void Soundscape::OnEnable() {
    audiosettings::apply();
    AudioDevice& d = AudioDevice::get();
    // Every loop starts silent; Update brings each to its level in the same frame.
    if (bed) bed_ = d.play(*bed.data(), true, 0, 0);
    if (rain) rain_ = d.play(*AudioClip::named("rain").data(), true, 0, 0);
    // Both layers start together and keep running even at volume 0; starting one later, when
    // needed, would put it out of step with the other.
    if (calm) calm_ = d.play(*calm.data(), true, 0, 0);
    if (tense) tense_ = d.play(*tense.data(), true, 0, 0);
    const double now = time().unscaledTime;
    nextSiren_ = now + sirenEvery * 0.4;
    nextThunder_ = 0;
    logInfo("soundscape: started at ", now, " s");
    Update();
}

void Soundscape::OnDisable() {
    stopVoice(bed_);
    stopVoice(rain_);
    stopVoice(calm_);
    stopVoice(tense_);
}

bool Soundscape::anyEnemyAlerted() {
    Scene* s = scene();
    if (!s) return false;
    for (EnemyAI* e : s->findComponents<EnemyAI>())
        if (e->playerDetected && !e->isDead && e->object().activeInHierarchy()) return true;
    return false;
}

bool Soundscape::raining() const { return rain || (GameManager::instance && GameManager::instance->rain); }

// Sets nextThunder_, where 0 means no roll is due. With level rain, several flashes seen in one
// call give one roll, and a flash that comes before a pending roll moves it later. Otherwise the
// first roll waits 6 s and later ones 18 s times 0.7 to 1.3, so 12.6 to 23.4 s.
void Soundscape::scheduleThunder(double now) {
    if (const GameManager* gm = GameManager::instance; gm && gm->rain) {
        // Light before sound: the roll comes one to two and a half seconds after the flash.
        if (gm->lightningFlashes > flashesSeen_) {
            flashesSeen_ = gm->lightningFlashes;
            nextThunder_ = now + 1.0 + 1.5 * double(schedule_.uniform());
        }
        return;
    }
    // Rain of the soundscape's own, with no lightning to follow: thunder on its own clock.
    if (nextThunder_ <= 0) nextThunder_ = now + (thunderRolls == 0 ? 6.0 : 18.0 * (0.7 + 0.6 * double(schedule_.uniform())));
}

// The win panel takes precedence if both show. The volume leaves out the end fade, so the sting is
// heard while the layers die away; an empty clip plays nothing but is still logged.
void Soundscape::playSting() {
    const bool won = completePanel && completePanel->activeInHierarchy();
    const AudioClip& sting = won ? complete : failed;
    if (sting) AudioDevice::get().play(*sting.data(), false, std::clamp(musicSetting * AudioListener::volume, 0.0f, 1.0f), 0);
    logInfo("soundscape: level ", won ? "complete" : "failed", " sting at ", time().unscaledTime, " s (audio ",
            AudioDevice::get().mixedSeconds(), " s)");
}

void Soundscape::Update() {
    const double now = time().unscaledTime;
    const float dt = time().unscaledDeltaTime;
    AudioDevice& d = AudioDevice::get();

    // over_ latches, so a panel that stays open gives one sting; it also ends the enemy checks and
    // starts the music's fade-out.
    if (!over_ && ((completePanel && completePanel->activeInHierarchy()) || (failedPanel && failedPanel->activeInHierarchy()))) {
        over_ = true;
        playSting();
    }
    if (tense && !over_ && now >= nextCheck_) {
        nextCheck_ = now + kAlertCheckSeconds;
        const bool alerted = anyEnemyAlerted();
        if (alerted != tenseLeads) {
            tenseLeads = alerted;
            logInfo("soundscape: music ", alerted ? "tense" : "calm", " at ", now, " s (audio ", d.mixedSeconds(), " s)");
        }
    }
    // With fadeSeconds 1.5 a frame of 0.03 s moves the mix by 0.02, so 50 frames make a full
    // change; 0 or less jumps in one frame.
    const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1.0f;
    const float before = tenseMix_;
    tenseMix_ = std::clamp(tenseMix_ + (tenseLeads ? step : -step), 0.0f, 1.0f);
    if (tenseMix_ != before && (tenseMix_ == 0 || tenseMix_ == 1))
        logInfo("soundscape: ", tenseMix_ == 1 ? "tense" : "calm", " layer in full at ", now, " s (audio ", d.mixedSeconds(),
                " s)");
    if (over_) musicFade_ = std::max(0.0f, musicFade_ - dt / 0.6f);

    const bool adShowing = ads::network() && ads::network()->fullScreenShowing();
    const bool paused = time().timeScale <= 0;
    const float master = adShowing ? 0.0f : AudioListener::volume;
    const float ambience = paused ? 0.0f : bedVolume * master;
    const float music = musicVolume * musicSetting * master * musicFade_ * (paused ? kPausedMusic : 1.0f);

    bedLevel = bed ? ambience : 0.0f;
    musicLevel = calm || tense ? music : 0.0f;
    d.set(bed_, ambience, 0);
    d.set(rain_, ambience * kRainVolume, 0);
    // Equal-power cross-fade: the music keeps its loudness through the change.
    d.set(calm_, music * std::cos(tenseMix_ * 1.5707963f), 0);
    // Halfway, at mix 0.5, both factors are about 0.707 and their squares add up to 1.
    d.set(tense_, music * std::sin(tenseMix_ * 1.5707963f), 0);

    // One-shots must not start in silence. Their due times keep passing meanwhile, so an overdue
    // siren sounds on the first frame after.
    if (paused || adShowing) return;
    // A far siren passes now and then, from the left or the right.
    auto gap = [this](float base) { return double(base) * (0.7 + 0.6 * double(schedule_.uniform())); };
    if (sirenEvery > 0 && bed && now >= nextSiren_) {
        nextSiren_ = now + gap(sirenEvery);
        d.play(*AudioClip::named("siren").data(), false, ambience * kSirenVolume, schedule_.next() > 0 ? 0.6f : -0.6f);
    }
    if (!raining()) return;
    // Rain that comes only from the GameManager gets no loop in OnEnable, so it starts here.
    if (!rain_) rain_ = d.play(*AudioClip::named("rain").data(), true, ambience * kRainVolume, 0);
    scheduleThunder(now);
    if (nextThunder_ > 0 && now >= nextThunder_) {
        // Back to unscheduled, so that a later frame can set a new time instead of rolling again
        // at once.
        nextThunder_ = 0;
        ++thunderRolls;
        d.play(*AudioClip::named("thunder").data(), false, ambience * kThunderVolume, 0);
        logInfo("soundscape: thunder at ", now, " s");
    }
}

}  // namespace zn
