#pragma once
// An engine subsystem that takes part in the frame: input, physics, animation, audio,
// rendering, UI, services. The app adds the ones a run needs (a headless run adds null
// or scripted ones) in the order they should be called.
namespace zn {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual const char* systemName() const = 0;
    virtual void beginFrame() {}             // input polling and scripted commands
    virtual void fixedStep(float /*dt*/) {}  // after FixedUpdate: physics and contacts
    // Around the physics simulation inside a fixed step, once transforms are taken up
    // and before bodies are written back: work that touches no scene state may run on
    // another thread meanwhile (the crowd), finished by simulationFinished at the latest.
    virtual void simulationStarting(float /*dt*/) {}
    virtual void simulationFinished() {}
    virtual void afterUpdate(float /*dt*/) {}  // after Update and the sequences: animation, navigation
    virtual void lateUpdate() {}             // after LateUpdate
    virtual void render() {}                 // draws the frame, then the UI
    virtual void endFrame() {}
    virtual void sceneLoaded(Scene&) {}       // after Awake and OnEnable of a new scene
    virtual void sceneUnloading(Scene&) {}
    // The application left the screen (true) or came back (false): a phone sent it to the
    // background, or the desktop window lost focus. Stop what must not run in the background.
    virtual void applicationPause(bool /*paused*/) {}
    // The platform is short of memory: drop what can be made again on demand.
    virtual void lowMemory() {}
};

}  // namespace zn
