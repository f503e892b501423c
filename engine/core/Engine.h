#pragma once
// The running engine: time, randomness, sequences, scenes and systems, and one frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace zn {

struct EngineConfig {
    std::string contentDir;  // holds scenes/, templates/, settings.json
    std::string dataDir;     // preferences, logs, analytics and ad logs, dumps
    bool headless = false;
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& scenes() { return *scenes_; }

    // Systems are called in the order added; ownership passes to the engine.
    template <class S> S* addSystem(std::unique_ptr<S> s) {
        S* raw = s.get();
        systems_.push_back(std::move(s));
        return raw;
    }
    template <class S> S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // One frame with this much real time passed: input, fixed steps, Update, sequences,
    // LateUpdate, render, end of frame (destroys, then a requested scene load).
    void frame(float unscaledDelta);

    void requestQuit(int exitCode = 0, const std::string& reason = {});
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    const std::string& quitReason() const { return quitReason_; }
    // Delivers the application pause and quit events to every system and component. A
    // pause is delivered once per change however many platform events report it (a phone
    // sends "will" and "did", a window loses focus and goes to the background).
    void applicationPause(bool paused);
    bool applicationPaused() const { return appPaused_; }
    void lowMemory();
    void applicationQuit();

    // Called by the scene manager around loads.
    void notifySceneLoaded(Scene& s);
    void notifySceneUnloading(Scene& s);

private:
    EngineConfig config_;
    Time time_;
    Random random_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<System>> systems_;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    std::string quitReason_;
    bool quitDelivered_ = false;
    bool appPaused_ = false;
};

// Shorthands for game code.
SceneManager& scenes();
Scene* activeScene();
Scheduler& scheduler();
void destroy(Object* object, float delay = 0);

}  // namespace zn
