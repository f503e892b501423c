/*
 * Looks up the ad network among the running engine's systems.
 */
#include "engine/services/AdNetwork.h"

#include "engine/core/Engine.h"

namespace zn::ads {

AdNetwork* network() {
    if (!Engine::exists()) return nullptr;
    return Engine::current().system<AdNetwork>();
}

}  // namespace zn::ads
