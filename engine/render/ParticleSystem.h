#pragma once
// Particle emitters: bursts (blood, sparks, an explosion, a muzzle flash) and loops (fire,
// smoke, rain). A preset name fills the emitter's settings when the object wakes; the
// fields tune a custom emitter. Particles move in game time, so a paused game freezes
// them, and use their own random sequence so effects never change the game's.
#include <random>
#include <string>
#include <vector>

#include "engine/render/EffectRenderer.h"

namespace zn {

template <class T> class Type;

class ParticleSystem : public EffectRenderer {
public:
    // "blood" "fire" "smoke" "explosion" "sparks" "muzzleFlash" "rain", or "" for custom.
    std::string preset;
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1;        // seconds of emission per play when not looping
    float rate = 0;            // particles per second while emitting
    int burst = 20;            // particles at the start of each play
    float lifetime = 1;
    float lifetimeRandom = 0.3f;  // fraction of the lifetime taken off at random
    float speed = 2;
    float speedRandom = 0.5f;     // fraction of the speed taken off at random
    Vec3 direction{0, 0, 1};      // local emission axis
    float spread = 30;            // cone angle around the axis in degrees (180: all round)
    Vec3 shapeSize{0, 0, 0};      // local box the particles start in
    float startSize = 0.2f, endSize = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0;            // times 9.81 m/s^2 downwards; negative rises
    float drag = 0;               // per second
    bool stretch = false;         // drawn as streaks along the velocity (sparks, rain)
    bool additive = false;
    std::string texture = "softdot";
    int maxParticles = 1000;
    bool worldSpace = true;       // particles stay where they were emitted when the object moves

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void Stop();   // stops emitting; living particles finish
    void Clear();  // removes all particles
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Fills the settings from a preset; false (logged) for an unknown name.
    bool applyPreset(const std::string& name);

    // Advances the simulation by `dt` seconds (Update calls it with the frame's game time).
    void simulate(float dt);
    void buildEffects(const EffectCamera& camera, std::vector<EffectBatch>& out) override;

    static void describe(Type<ParticleSystem>& t);

private:
    struct Particle {
        Vec3 position, velocity;
        float age, life, spin;
    };
    float random01();
    Vec3 randomDirection();
    std::vector<Particle> particles_;
    std::minstd_rand rng_{12345};
    bool playing_ = false;
    float playTime_ = 0;
    float emitCarry_ = 0;
    Mat4 lastWorld_{1};
};

}  // namespace zn
