/*
 * Builds a content file's path, falling back to the source tree also when the engine's configured
 * folder is empty.
 */
#include "engine/core/ContentPath.h"

#include "engine/core/Engine.h"

namespace zn {
std::string contentPath(const std::string& relative) {
    std::string dir;
    if (Engine::exists()) dir = Engine::current().config().contentDir;
    if (dir.empty()) dir = std::string(ZN_SOURCE_DIR) + "/content";
    return dir + "/" + relative;
}
}  // namespace zn
