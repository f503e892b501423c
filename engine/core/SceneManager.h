#pragma once
// The build list (scene files by build index), the active scene, the objects kept across
// loads, and loads requested during a frame that happen at its end.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"

namespace zn {

// A scene file that does not load; the message names the file, the object and the field.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a scene file into a scene (throws LoadError). The scene loader of engine/data
// installs itself here, so the scene manager needs no file format of its own.
using SceneFileLoader = std::unique_ptr<Scene> (*)(const std::string& path, int buildIndex);

class SceneManager {
public:
    static void installLoader(SceneFileLoader loader);

    SceneManager();
    ~SceneManager();

    // Reads content/scenes/N_name.json files into the build list.
    void scanBuildList(const std::string& scenesDir);
    void setBuildEntry(int index, const std::string& path);
    bool hasScene(int index) const { return buildList_.count(index) > 0; }
    const std::map<int, std::string>& buildList() const { return buildList_; }

    // Requests a load at the end of this frame. A missing index logs an error and goes to
    // the menu (index 1); with no menu either the run ends with the error.
    void loadScene(int index);
    // Loads at once (start-up); false with `error` set when the file does not load.
    bool loadNow(int index, std::string* error);
    bool loadFileNow(const std::string& path, int index, std::string* error);
    void processPendingLoad();
    bool loadPending() const { return pending_.has_value(); }

    Scene* active() const { return active_.get(); }
    int activeIndex() const { return active_ ? active_->buildIndex() : -1; }
    Scene& persistent() { return *persistent_; }
    // Keeps an object tree alive across scene loads.
    void dontDestroyOnLoad(Object& object);
    // Every scene that runs frames: the kept objects first, then the active scene.
    template <class F> void forEachScene(F&& f) {
        f(*persistent_);
        if (active_) f(*active_);
    }
    // Finds by name or path in the active scene, then among kept objects.
    Object* find(const std::string& nameOrPath, bool includeInactive = false) const;
    void unloadAll();

    // The last load error, for the on-screen error of a windowed build.
    const std::string& lastError() const { return lastError_; }
    // Called after each successful load (build index); the app uses it for logs and tests.
    std::function<void(int)> onLoaded;
    // Called when a load asked for during play fails (the game stays where it was); a
    // windowed build shows the error on screen.
    std::function<void(const std::string& error)> onLoadFailed;

private:
    bool install(std::unique_ptr<Scene> scene);

    std::map<int, std::string> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pending_;
    std::string lastError_;
};

}  // namespace zn
