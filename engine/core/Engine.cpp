/*
 * Runs the game frame by frame and owns the scenes, systems and scheduler that take part. Each
 * frame moves from input through fixed steps, updates, sequences and rendering to the destroys and
 * scene load held back until its end. The latest engine constructed is the current one, which the
 * free functions reach, so they need a living engine.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

namespace zn {
namespace {
Engine* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;  // a slow frame must not snowball
}  // namespace

// The seed is read from config_, since the parameter has been moved from by then; this relies on
// config_ being declared before random_.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    gCurrent = this;
    scheduler_ = std::make_unique<Scheduler>(time_);
    scenes_ = std::make_unique<SceneManager>();
}

// Order matters: scenes unload while the systems still exist, and the scheduler outlives the
// scenes because each component's destructor calls stopAll on it. gCurrent is cleared last for the
// same reason.
Engine::~Engine() {
    applicationQuit();
    scenes_->unloadAll();
    systems_.clear();
    scenes_.reset();
    scheduler_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() { return *gCurrent; }
bool Engine::exists() { return gCurrent != nullptr; }

void Engine::frame(float unscaledDelta) {
    time_.frameCount++;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.unscaledTime += unscaledDelta;
    const float scaled = unscaledDelta * time_.timeScale;

    time_.inInputPhase = true;
    for (auto& s : systems_) s->beginFrame();
    time_.inInputPhase = false;

    scenes_->forEachScene([](Scene& s) { s.runStarts(); });
    // Fixed steps: 50 Hz of game time; none while the time scale is 0.
    fixedAccumulator_ += scaled;
    int steps = 0;
    const float fdt = time_.fixedDeltaTime;
    // The small tolerance lets a step run when rounding leaves the sum just short of a full step.
    while (fixedAccumulator_ >= fdt - 1e-7 && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= fdt;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaTime = fdt;
        time_.fixedTime += fdt;
        scenes_->forEachScene([](Scene& s) { s.runFixedUpdate(); });
        for (auto& s : systems_) s->fixedStep(fdt);
        time_.inFixedStep = false;
    }
    // Time beyond the cap is dropped. With a step of 0.02 s, a 0.5 s frame runs 8 steps for 0.16
    // s, and the remaining 0.34 s is cut to 0.02 s.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, fdt);

    // The fixed steps left deltaTime at their own length, so the frame's value is set again before
    // Update.
    time_.deltaTime = scaled;
    time_.time += scaled;
    // Runs a second time so that components created during the fixed steps get Start before their
    // first Update.
    scenes_->forEachScene([](Scene& s) { s.runStarts(); });
    scenes_->forEachScene([](Scene& s) { s.runUpdate(); });
    scheduler_->tick();
    for (auto& s : systems_) s->afterUpdate(scaled);
    scenes_->forEachScene([](Scene& s) { s.runLateUpdate(); });
    for (auto& s : systems_) s->lateUpdate();
    for (auto& s : systems_) s->render();
    for (auto& s : systems_) s->endFrame();
    // Destroys finish before a requested load changes the scenes.
    scenes_->forEachScene([](Scene& s) { s.flushDestroys(); });
    scenes_->processPendingLoad();
}

void Engine::requestQuit(int exitCode, const std::string& reason) {
    // The first request wins; later ones change neither the exit code nor the reason.
    if (quit_) return;
    quit_ = true;
    exitCode_ = exitCode;
    quitReason_ = reason;
    if (!reason.empty()) (exitCode ? logError(reason) : logInfo(reason));
}

void Engine::applicationPause(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    logInfo(paused ? "application paused" : "application resumed");
    // Components pause the game first (and save what they keep); systems then stop sound and
    // flush the store. Coming back runs the other way round.
    auto toComponents = [&] { scenes_->forEachScene([paused](Scene& s) { s.broadcastApplicationPause(paused); }); };
    auto toSystems = [&] {
        for (auto& sys : systems_) sys->applicationPause(paused);
    };
    if (paused) {
        toComponents();
        toSystems();
        logging::flush();
    } else {
        toSystems();
        toComponents();
    }
}

void Engine::lowMemory() {
    logWarn("low memory: dropping caches");
    for (auto& sys : systems_) sys->lowMemory();
}

void Engine::applicationQuit() {
    // The destructor calls this too, so the flag keeps components from hearing of the quit twice.
    if (quitDelivered_) return;
    quitDelivered_ = true;
    scenes_->forEachScene([](Scene& s) { s.broadcastApplicationQuit(); });
    logging::flush();
}

void Engine::notifySceneLoaded(Scene& s) {
    for (auto& sys : systems_) sys->sceneLoaded(s);
}

void Engine::notifySceneUnloading(Scene& s) {
    for (auto& sys : systems_) sys->sceneUnloading(s);
}

Time& time() { return Engine::current().time(); }
Random& random() { return Engine::current().random(); }
SceneManager& scenes() { return Engine::current().scenes(); }
Scene* activeScene() { return Engine::current().scenes().active(); }
Scheduler& scheduler() { return Engine::current().scheduler(); }

void destroy(Object* object, float delay) {
    // A null object, or one outside a scene, is ignored.
    if (object && object->scene()) object->scene()->destroy(object, delay);
}

}  // namespace zn
