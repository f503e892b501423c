/*
 * Probes replace behaviour with plain state: calls from the actors are stored as flags, counters
 * or lists, and tests write fields such as the remaining distance to feed values back. Nothing
 * here moves, animates or plays anything, so a test must make such changes itself. The fixture
 * finds objects by name, returns their components and advances time in fixed steps, which makes
 * waits repeatable to the step.
 */
#pragma once
// Recording stand-ins for the components the opponents talk to by name (animation,
// navigation, AI follow, ragdoll, audio, the level controller, the player), and a
// fixture that points the opponents at them and runs real physics.
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

class ProbeAnimator : public Component {
public:
    std::map<std::string, bool> flags;
    std::map<std::string, int> triggers;
    std::vector<std::string> played;
    void SetBool(const std::string& n, bool v) { flags[n] = v; }
    void SetTrigger(const std::string& n) { ++triggers[n]; }
    // Kept in the same map under a suffixed key, so a reset adds to its own count and does not
    // lower that of the trigger.
    void ResetTrigger(const std::string& n) { triggers[n + ":reset"]++; }
    void Play(const std::string& s) { played.push_back(s); }
    // A flag that was never set reads as false, and find avoids adding an entry for it.
    bool flag(const std::string& n) const { auto it = flags.find(n); return it != flags.end() && it->second; }
    int count(const std::string& n) const { auto it = triggers.find(n); return it == triggers.end() ? 0 : it->second; }
    static void describe(Type<ProbeAnimator>& t);
};

class ProbeNavAgent : public Component {
public:
    // The distance starts well away from zero so that an agent does not count as arrived until a
    // test lowers it.
    float speed = 3.5f, stoppingDistance = 1.5f, remainingDistance = 10;
    static void describe(Type<ProbeNavAgent>& t);
};

class ProbeFollow : public Component {
public:
    Object* target = nullptr;
    static void describe(Type<ProbeFollow>& t);
};

class ProbeRagdoll : public Component {
public:
    bool isRagdoll = false;
    static void describe(Type<ProbeRagdoll>& t);
};

class ProbeAudio : public Component {
public:
    std::vector<std::string> played;
    void PlayOneShot(const std::string& c) { played.push_back(c); }
    static void describe(Type<ProbeAudio>& t);
};

class ProbeLevel : public Component {
public:
    int levelEnemies = 5, enemiesDefeated = 0, kills = 0, increments = 0, arrows = 0, failures = 0, completes = 0;
    Object* player = nullptr;
    std::vector<double> failedAt;
    // Kills and increments are counted apart, but both raise enemiesDefeated, so that field alone
    // does not tell which call was made.
    void EnemyKilled() { ++kills; ++enemiesDefeated; }
    void IncreEnemies() { ++increments; ++enemiesDefeated; }
    void UpdateArrows() { ++arrows; }
    Sequence LevelFailed(float delay);
    Sequence CallLevelComplete(float delay);
    static void describe(Type<ProbeLevel>& t);
};

class ProbePlayer : public Component {
public:
    bool isCrouching = false;
    int health = 100;
    // Has no floor at 0, so the full damage stays visible in the result.
    void Damage(int d) { health -= d; }
    static void describe(Type<ProbePlayer>& t);
};

// Appends "label" to a shared list when its operation Note is called (event order).
class ProbeNote : public Component {
public:
    std::string label;
    // One list for all instances, which is what keeps the order of events across objects.
    static std::vector<std::string> notes;
    void Note() { notes.push_back(label); }
    // Enabling is noted without any call, as label:enabled, so it can be told from a plain Note.
    void OnEnable() override { notes.push_back(label + ":enabled"); }
    static void describe(Type<ProbeNote>& t);
};

class ActorsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Fixed steps of exactly 0.02 s each.
    void steps(int n) { frames(n, 0.02f); }
    // Rounds to the nearest step: 4.9 s becomes 245 steps, even if the float division lands
    // slightly below.
    void seconds(float s) { steps(int(s / 0.02f + 0.5f)); }
    Object* obj(const std::string& name) { return scene().find(name, true); }
    template <class T> T* get(const std::string& name) {
        Object* o = obj(name);
        // A missing object fails the test but does not stop it, and the caller gets null. A
        // missing component also gives null, without a failure here, so tests can check for it.
        EXPECT_TRUE(o) << name;
        return o ? o->getComponent<T>() : nullptr;
    }
    ProbeAnimator* anim(const std::string& name) { return get<ProbeAnimator>(name); }
    ProbeLevel* level() { return get<ProbeLevel>("GameManager"); }
};

}  // namespace zn::test
