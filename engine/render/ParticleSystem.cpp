/*
 * Simulates particles on the CPU and turns them into camera-facing triangles. Play and simulate
 * feed Emit, which places new particles; simulate then ages, moves and removes them, and
 * buildEffects writes the survivors into one batch for each camera that asks. Positions and
 * velocities are kept in world space or in the object's space depending on worldSpace, and Emit
 * and buildEffects must agree on which. The settings are read live, so a change also affects the
 * size, colour, gravity and drag of particles already in the air.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace zn {
namespace {

// Pairs a name with a captureless function that writes the settings straight into an emitter, so
// adding a preset takes one table entry (and its name in the warning of applyPreset).
struct Preset {
    const char* name;
    void (*apply)(ParticleSystem&);
};

// A preset writes only the fields it lists. The others keep what the emitter had: fire, for
// example, sets no drag, so a drag given by the scene or by an earlier preset stays in force.
const Preset kPresets[] = {
    {"blood",
     [](ParticleSystem& p) {
         p.loop = false, p.duration = 0.1f, p.rate = 0, p.burst = 35, p.lifetime = 0.7f, p.speed = 3.5f, p.spread = 45;
         p.startSize = 0.09f, p.endSize = 0.04f, p.gravity = 1, p.drag = 0.5f;
         p.startColor = {0.55f, 0.02f, 0.02f, 1}, p.endColor = {0.3f, 0, 0, 0.6f};
         p.additive = false, p.stretch = false, p.texture = "softdot", p.shapeSize = {0.1f, 0.1f, 0.1f};
     }},
    {"fire",
     [](ParticleSystem& p) {
         p.loop = true, p.rate = 45, p.burst = 0, p.lifetime = 0.9f, p.speed = 1.6f, p.spread = 15;
         p.direction = {0, 1, 0}, p.startSize = 0.6f, p.endSize = 0.15f, p.gravity = -0.15f;
         p.startColor = {1, 0.6f, 0.15f, 0.9f}, p.endColor = {0.8f, 0.1f, 0.02f, 0};
         p.additive = true, p.stretch = false, p.texture = "smoke", p.shapeSize = {0.5f, 0.1f, 0.5f};
     }},
    {"smoke",
     [](ParticleSystem& p) {
         p.loop = true, p.rate = 10, p.burst = 0, p.lifetime = 3.5f, p.speed = 1.0f, p.spread = 20;
         p.direction = {0, 1, 0}, p.startSize = 0.6f, p.endSize = 2.5f, p.gravity = -0.03f, p.drag = 0.3f;
         p.startColor = {0.25f, 0.25f, 0.27f, 0.55f}, p.endColor = {0.2f, 0.2f, 0.22f, 0};
         p.additive = false, p.stretch = false, p.texture = "smoke", p.shapeSize = {0.4f, 0.1f, 0.4f};
     }},
    {"explosion",
     [](ParticleSystem& p) {
         p.loop = false, p.duration = 0.1f, p.rate = 0, p.burst = 80, p.lifetime = 1.0f, p.speed = 7, p.spread = 180;
         p.startSize = 1.2f, p.endSize = 3.5f, p.gravity = -0.1f, p.drag = 3.5f;
         p.startColor = {1, 0.75f, 0.3f, 1}, p.endColor = {0.6f, 0.08f, 0.02f, 0};
         p.additive = true, p.stretch = false, p.texture = "smoke", p.shapeSize = {0.5f, 0.5f, 0.5f};
     }},
    {"sparks",
     [](ParticleSystem& p) {
         p.loop = false, p.duration = 0.1f, p.rate = 0, p.burst = 40, p.lifetime = 0.6f, p.speed = 6, p.spread = 70;
         p.startSize = 0.04f, p.endSize = 0.02f, p.gravity = 1, p.drag = 0.4f;
         p.startColor = {1, 0.95f, 0.7f, 1}, p.endColor = {1, 0.45f, 0.1f, 0};
         p.additive = true, p.stretch = true, p.texture = "spark", p.shapeSize = {0, 0, 0};
     }},
    {"muzzleFlash",
     [](ParticleSystem& p) {
         p.loop = false, p.duration = 0.05f, p.rate = 0, p.burst = 6, p.lifetime = 0.07f, p.speed = 3, p.spread = 12;
         p.startSize = 0.35f, p.endSize = 0.1f, p.gravity = 0, p.drag = 0;
         p.startColor = {1, 0.85f, 0.45f, 1}, p.endColor = {1, 0.5f, 0.1f, 0};
         p.additive = true, p.stretch = false, p.texture = "flare", p.shapeSize = {0, 0, 0};
     }},
    {"rain",
     [](ParticleSystem& p) {
         // About 1800 * 1.4 = 2520 drops can be alive at once, less what lifetimeRandom takes off.
         // That is more than the default cap of 1000, hence the larger maxParticles below.
         p.loop = true, p.rate = 1800, p.burst = 0, p.lifetime = 1.4f, p.lifetimeRandom = 0.2f, p.speed = 16;
         p.speedRandom = 0.1f, p.direction = {0.05f, -1, 0}, p.spread = 2, p.startSize = 0.015f, p.endSize = 0.015f;
         p.gravity = 0, p.drag = 0, p.startColor = {0.65f, 0.7f, 0.8f, 0.35f}, p.endColor = {0.65f, 0.7f, 0.8f, 0.35f};
         p.additive = false, p.stretch = true, p.texture = "streak", p.shapeSize = {40, 0, 40};
         p.maxParticles = 4000;
     }},
};

}  // namespace

// Settings change at once, but living particles stay and nothing starts playing. An unknown name
// leaves both the settings and the preset field as they were.
bool ParticleSystem::applyPreset(const std::string& name) {
    for (const Preset& p : kPresets)
        if (name == p.name) {
            p.apply(*this);
            preset = name;
            return true;
        }
    logWarn("ParticleSystem on \"", object().name, "\": no preset named \"", name,
            "\" (blood, fire, smoke, explosion, sparks, muzzleFlash, rain)");
    return false;
}

void ParticleSystem::Awake() {
    // Each emitter gets its own stable sequence: same scene, same particles.
    rng_.seed(uint32_t(id() * 2654435761u + 1));
    // The preset comes first because Play below already uses burst and the cap. It also overwrites
    // scene values for the fields it lists.
    if (!preset.empty()) applyPreset(preset);
    if (maxParticles < 0) {
        logWarn("ParticleSystem on \"", object().name, "\": maxParticles ", maxParticles, " is negative, using 0");
        maxParticles = 0;
    }
    if (playOnAwake) Play();
}

// Living particles go at once, unlike with Stop. Nothing in this class starts the emitter again on
// enabling, so it needs another Play.
void ParticleSystem::OnDisable() { Clear(); playing_ = false; }

// Restarts the emission clock without removing living particles, so calling it twice in a row
// gives two bursts, up to maxParticles.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// Both ends are included: the generator's smallest value gives 0 and its largest gives 1.
float ParticleSystem::random01() { return float(rng_() - rng_.min()) / float(rng_.max() - rng_.min()); }

Vec3 ParticleSystem::randomDirection() {
    // Uniform in a cone of `spread` degrees about the local axis.
    float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f * kDeg2Rad;
    // The cone is sampled by height: z uniform between cosMax and 1 covers equal areas of the
    // sphere equally, where a uniform angle would crowd the axis. With spread 90 the half angle is
    // 45 degrees, cosMax is about 0.707 and z runs from 0.707 to 1.
    float cosMax = std::cos(std::min(half, kPi));
    float z = 1 - random01() * (1 - cosMax);
    float phi = random01() * 2 * kPi;
    // The max guards the root against a tiny negative number from rounding when z is near 1 or -1.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 local{r * std::cos(phi), r * std::sin(phi), z};
    // A zero direction cannot be normalized, so it falls back to forward.
    Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : kForward;
    Quat toAxis = glm::rotation(kForward, axis);
    return toAxis * local;
}

// Adds up to count particles and drops the rest once maxParticles are alive; the surplus is not
// made up later. It works whether or not the emitter is playing.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Mat4 world = transform().worldMatrix();
    glm::mat3 rot(world);
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Offsets run from -0.5 to 0.5 of shapeSize on each axis, so the box is centred on the
        // object.
        Vec3 local = (Vec3(random01(), random01(), random01()) - 0.5f) * shapeSize;
        Particle p;
        p.position = worldSpace ? Vec3(world * Vec4(local, 1)) : local;
        Vec3 dir = randomDirection();
        // Normalized again because the matrix may carry scale, which would otherwise change the
        // particle's speed.
        if (worldSpace) dir = glm::normalize(rot * dir);
        // The random part only slows: speed 2 with speedRandom 0.5 gives 1 to 2.
        p.velocity = dir * speed * (1 - speedRandom * random01());
        p.age = 0;
        // The floor keeps life above zero, since buildEffects divides by it.
        p.life = std::max(0.01f, lifetime * (1 - lifetimeRandom * random01()));
        p.spin = random01() * 2 * kPi;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() { simulate(time().deltaTime); }

void ParticleSystem::simulate(float dt) {
    // A paused frame has no time step, so nothing is emitted, moved or aged.
    if (dt <= 0) return;
    if (playing_) {
        playTime_ += dt;
        if (rate > 0) {
            // The fraction of a particle left over is carried to the next step, so the rate holds
            // at any frame rate. At rate 45 and 1/60 s each step adds 0.75: the first emits none,
            // the second reaches 1.5, emits one and keeps 0.5.
            emitCarry_ += rate * dt;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Emit(n);
        }
        // Checked after emitting, so the step that passes the end still emits for its whole
        // length.
        if (!loop && playTime_ >= duration) playing_ = false;
    }
    const Vec3 g{0, -9.81f * gravity, 0};
    // Clamped at 0 so that a long step stops a particle instead of reversing it: drag 3.5 over 0.5
    // s would give -0.75.
    const float damp = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * damp;
        p.position += p.velocity * dt;
    }
    // Removing at age >= life keeps age / life below 1 for what buildEffects sees.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::buildEffects(const EffectCamera& cam, std::vector<EffectBatch>& out) {
    if (particles_.empty()) return;
    EffectBatch b;
    b.texture = textureByName(texture);
    b.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    // World-space particles need no transform; local ones follow the object as it is now.
    Mat4 world = worldSpace ? Mat4(1) : transform().worldMatrix();
    Vec3 center(0);
    b.vertices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        float size = startSize + (endSize - startSize) * t;
        Vec4 color = effects::rgba(effects::mix(startColor, endColor, t));
        Vec3 pos = Vec3(world * Vec4(p.position, 1));
        center += pos;
        if (stretch) {
            // A local velocity gets the object's rotation and scale but not its translation.
            Vec3 vel = worldSpace ? p.velocity : glm::mat3(world) * p.velocity;
            // Streak length: the distance covered in about 1/30 s, as a camera shutter sees it.
            Vec3 tail = pos - vel * (1.0f / 30.0f);
            effects::addStreak(b, tail, pos, size, cam.position, Vec4(Vec3(color), 0), color);
        } else {
            // c and s are the half size turned by the particle's fixed spin, which gives two
            // perpendicular half axes in the camera's plane.
            float c = std::cos(p.spin) * size * 0.5f, s = std::sin(p.spin) * size * 0.5f;
            effects::addQuad(b, pos, cam.right * c + cam.up * s, -cam.right * s + cam.up * c, color);
        }
    }
    // The batch is sorted as a whole by the distance to the average particle position; particles
    // inside it keep their order in the list.
    b.sortDepth = glm::length(center / float(particles_.size()) - cam.position);
    out.push_back(std::move(b));
}

void ParticleSystem::describe(Type<ParticleSystem>& t) {
    t.field("preset", &ParticleSystem::preset)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("direction", &ParticleSystem::direction)
        .field("spread", &ParticleSystem::spread)
        .field("shapeSize", &ParticleSystem::shapeSize)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("stretch", &ParticleSystem::stretch)
        .field("additive", &ParticleSystem::additive)
        .field("texture", &ParticleSystem::texture)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Clear", &ParticleSystem::Clear)
        .op("Emit", &ParticleSystem::Emit)
        .op("ApplyPreset", &ParticleSystem::applyPreset);
}
ZN_COMPONENT(ParticleSystem)

}  // namespace zn
