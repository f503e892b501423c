/*
 * Holds the playing scene and a second, persistent scene for objects that outlive loads. A load
 * requested during a frame is only stored as an index; processPendingLoad looks it up in the build
 * list, has the installed loader build the new scene, and only then ends the old one. A LoadError
 * therefore leaves the current scene in place. The loader must be installed before the first load.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <regex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn {

namespace {
SceneFileLoader sceneFileLoader = nullptr;  // constant-initialised: set before any registration runs
}

void SceneManager::installLoader(SceneFileLoader loader) { sceneFileLoader = loader; }

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) { persistent_->start(); }

SceneManager::~SceneManager() = default;

void SceneManager::unloadAll() {
    if (active_) {
        Engine::current().notifySceneUnloading(*active_);
        active_->unload();
        active_.reset();
    }
    persistent_->unload();
}

void SceneManager::scanBuildList(const std::string& scenesDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    static const std::regex pattern(R"((\d+)_[^/]*\.json)");
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (auto& entry : fs::directory_iterator(scenesDir, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        // The whole file name must match: "3_cave.json" is entered under 3, "cave.json" is
        // skipped.
        if (std::regex_match(file, m, pattern)) buildList_[std::stoi(m[1])] = entry.path().string();
    }
}

void SceneManager::setBuildEntry(int index, const std::string& path) { buildList_[index] = path; }

// A second request before the load is processed replaces the first.
void SceneManager::loadScene(int index) { pending_ = index; }

bool SceneManager::loadNow(int index, std::string* error) {
    auto it = buildList_.find(index);
    if (it == buildList_.end()) {
        lastError_ = str("no scene file for build index ", index);
        if (error) *error = lastError_;
        return false;
    }
    return loadFileNow(it->second, index, error);
}

bool SceneManager::loadFileNow(const std::string& path, int index, std::string* error) {
    std::unique_ptr<Scene> scene;
    try {
        if (!sceneFileLoader) throw LoadError(path + ": no scene loader is installed");
        scene = sceneFileLoader(path, index);
    } catch (const LoadError& e) {
        lastError_ = e.what();
        logError("scene load failed: ", lastError_);
        if (error) *error = lastError_;
        return false;
    }
    return install(std::move(scene));
}

bool SceneManager::install(std::unique_ptr<Scene> scene) {
    if (active_) {
        Engine::current().notifySceneUnloading(*active_);
        active_->unload();
        active_.reset();
    }
    active_ = std::move(scene);
    logInfo("scene ", active_->buildIndex(), " \"", active_->name(), "\" loaded");
    // The scene is already active here, so Awake code that asks for the active scene gets this
    // one.
    active_->start();
    Engine::current().notifySceneLoaded(*active_);
    if (onLoaded) onLoaded(active_->buildIndex());
    return true;
}

void SceneManager::processPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    // Cleared before loading, so a request made while the new scene starts is kept for the next
    // call.
    pending_.reset();
    if (!hasScene(index)) {
        if (index != 1 && hasScene(1)) {
            logError("no scene file for build index ", index, "; going back to the menu (build index 1)");
            // Recurses once at most, since index 1 is known to exist: a missing 7 becomes 1, which
            // then loads.
            pending_ = 1;
            processPendingLoad();
        } else {
            Engine::current().requestQuit(3, str("no scene file for build index ", index));
        }
        return;
    }
    std::string error;
    if (!loadNow(index, &error)) {
        logError("staying in scene ", activeIndex(), " after the failed load");
        if (onLoadFailed) onLoadFailed(error);
    }
}

void SceneManager::dontDestroyOnLoad(Object& object) {
    // The whole tree moves, even when the caller passes a child.
    Object& root = object.transform().root().object();
    if (root.scene() == persistent_.get()) return;
    if (root.scene()) root.scene()->moveTo(root, *persistent_);
}

Object* SceneManager::find(const std::string& nameOrPath, bool includeInactive) const {
    if (active_)
        if (Object* o = active_->find(nameOrPath, includeInactive)) return o;
    return persistent_->find(nameOrPath, includeInactive);
}

}  // namespace zn
