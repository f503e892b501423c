#pragma once
// Scene files and templates: JSON objects with components and field values.
//
//   {"name": "Level 1", "objects": [
//     {"id": "gm", "name": "GameManager", "components": [
//        {"type": "GameManager", "levelEnemies": 3, "player": "player"}]},
//     {"template": "thug", "id": "thug1", "position": [4, 0, 9],
//      "override": {"EnemyAI": {"speed": 2.5}},
//      "childOverrides": {"Body/Head": {"MeshRenderer": {"color": "#ff0000"}}}}]}
//
// An object field names another object by its id (or by its name where that is unique);
// references resolve once the whole file is built, so order never matters. Objects inside
// a template instance have ids "instanceId.localId". A bad file fails with the file, the
// object and the field in the message.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

// Required references (fields marked required in their type's description) that a file
// leaves empty are listed one per line in the loader's format, `file: object "id": field
// "Type.field": why`. Tests and headless runs fail the load with them; a windowed build
// loads the scene, logs one warning per field and keeps the list on the scene for the
// developer overlay. A scene file that stands in for part of a level in a test says so,
// `"partial": "a street of opponents without a HUD"`, and only gets the list; no scene the
// game ships is partial.
enum class MissingRequired { Fail, Warn };
void setMissingRequiredPolicy(MissingRequired policy);
MissingRequired missingRequiredPolicy();

std::unique_ptr<Scene> loadSceneFile(const std::string& path, int buildIndex);
std::unique_ptr<Scene> loadSceneText(const std::string& text, int buildIndex, const std::string& fileLabel);

// Templates live in content/templates/NAME.json.
bool prefabExists(const std::string& name);
// Copies a template into the active scene; nullptr (and a log line) when it fails.
Object* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
Object* instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Forgets parsed templates (tests that write template files).
void clearPrefabCache();

}  // namespace zn
