// Scene files: any bytes give a loaded scene or a LoadError, never a crash.
#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zn::fuzz::setUp();
    try {
        zn::loadSceneText(zn::fuzz::text(data, size), 2, "fuzz.json");
    } catch (const zn::LoadError&) {
    }
    return 0;
}
