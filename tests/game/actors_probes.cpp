/*
 * Gives the probes their string names for fields and operations, which scene text and name-based
 * calls go through, and sets up the fixture around them. SetUp redirects the shared peer name
 * table to the probe types, so it has to run before a test loads a scene and its actors look up
 * their peers. TearDown puts the default names back. The two level sequences count their outcome
 * only once their delay has passed.
 */
#include "tests/game/actors_probes.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/actors/Links.h"

namespace zn::test {

void ProbeAnimator::describe(Type<ProbeAnimator>& t) {
    t.op("SetBool", &ProbeAnimator::SetBool)
        .op("SetTrigger", &ProbeAnimator::SetTrigger)
        .op("ResetTrigger", &ProbeAnimator::ResetTrigger)
        .op("Play", &ProbeAnimator::Play);
}
ZN_COMPONENT(ProbeAnimator)

void ProbeNavAgent::describe(Type<ProbeNavAgent>& t) {
    t.field("speed", &ProbeNavAgent::speed)
        .field("stoppingDistance", &ProbeNavAgent::stoppingDistance)
        .field("remainingDistance", &ProbeNavAgent::remainingDistance);
}
ZN_COMPONENT(ProbeNavAgent)

void ProbeFollow::describe(Type<ProbeFollow>& t) { t.field("target", &ProbeFollow::target); }
ZN_COMPONENT(ProbeFollow)

void ProbeRagdoll::describe(Type<ProbeRagdoll>& t) { t.field("isRagdoll", &ProbeRagdoll::isRagdoll); }
ZN_COMPONENT(ProbeRagdoll)

void ProbeAudio::describe(Type<ProbeAudio>& t) { t.op("PlayOneShot", &ProbeAudio::PlayOneShot); }
ZN_COMPONENT(ProbeAudio)

Sequence ProbeLevel::LevelFailed(float delay) {
    // Calling the sequence records nothing yet; the counter and time below change only when the
    // wait is over, so a test must step past the delay first.
    co_await wait(delay);
    ++failures;
    // Stores the time of the failure itself, not of the call, so a test can check the delay.
    failedAt.push_back(time().time);
}

Sequence ProbeLevel::CallLevelComplete(float delay) {
    co_await wait(delay);
    ++completes;
}

void ProbeLevel::describe(Type<ProbeLevel>& t) {
    t.field("levelEnemies", &ProbeLevel::levelEnemies)
        .field("enemiesDefeated", &ProbeLevel::enemiesDefeated)
        .field("player", &ProbeLevel::player)
        .field("kills", &ProbeLevel::kills)
        .op("EnemyKilled", &ProbeLevel::EnemyKilled)
        .op("IncreEnemies", &ProbeLevel::IncreEnemies)
        .op("UpdateArrows", &ProbeLevel::UpdateArrows)
        .op("LevelFailed", &ProbeLevel::LevelFailed)
        .op("CallLevelComplete", &ProbeLevel::CallLevelComplete);
}
ZN_COMPONENT(ProbeLevel)

void ProbePlayer::describe(Type<ProbePlayer>& t) {
    t.field("isCrouching", &ProbePlayer::isCrouching).op("Damage", &ProbePlayer::Damage);
}
ZN_COMPONENT(ProbePlayer)

std::vector<std::string> ProbeNote::notes;
void ProbeNote::describe(Type<ProbeNote>& t) { t.field("label", &ProbeNote::label).op("Note", &ProbeNote::Note); }
ZN_COMPONENT(ProbeNote)

void ActorsTest::SetUp() {
    EngineTest::SetUp();
    // The base fixture has no part in this: physics is added here so that rays and rigid bodies
    // work in the scenes loaded later.
    engine->addSystem(std::make_unique<PhysicsSystem>());
    // Must be a reference, as a copy would leave the shared table unchanged.
    auto& n = actors::peerNames();
    n.animator = "ProbeAnimator";
    n.navAgent = "ProbeNavAgent";
    n.follow = "ProbeFollow";
    n.ragdoll = "ProbeRagdoll";
    n.audio = "ProbeAudio";
    n.level = "ProbeLevel";
    // The list is static and outlives each test, so earlier entries would otherwise leak into the
    // next one.
    ProbeNote::notes.clear();
}

void ActorsTest::TearDown() {
    // The table is shared by the whole process; without the reset, later tests with other fixtures
    // would look for probe types.
    actors::peerNames() = actors::PeerNames{};
    EngineTest::TearDown();
}

}  // namespace zn::test
