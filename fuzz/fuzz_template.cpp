// Templates: the input is a template file that a scene instantiates (with overrides, as
// level files do); any bytes give a loaded scene or a LoadError.
#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& content = zn::fuzz::setUp();
    zn::fuzz::put(content + "/templates/fuzzed.json", zn::fuzz::text(data, size));
    zn::clearPrefabCache();
    try {
        zn::loadSceneText(R"({"objects": [{"template": "fuzzed", "id": "a"},
            {"template": "fuzzed", "id": "b", "position": [1, 0, 2], "override": {"Transform": {}}}]})",
                          2, "fuzz.json");
    } catch (const zn::LoadError&) {
    }
    return 0;
}
