#include "packages/shooter/Sight.h"

#include "engine/core/Log.h"

namespace zn::sight {

namespace {
Queries& installed() {
    static Queries q;
    return q;
}
bool warned = false;

void noWorld(const char* what) {
    if (warned) return;
    warned = true;
    logWarn("sight: no physics queries installed; ", what, " and every later query hit nothing");
}
}  // namespace

void installSightQueries(Queries q) {
    installed() = std::move(q);
    warned = false;
}

void clearSightQueries() { installSightQueries({}); }

bool linecast(const Vec3& from, const Vec3& to, Hit& hit) {
    if (!installed().linecast) { noWorld("linecast"); return false; }
    return installed().linecast(from, to, hit);
}

bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, Hit& hit) {
    if (!installed().sphereCast) { noWorld("sphereCast"); return false; }
    return installed().sphereCast(origin, radius, direction, maxDistance, hit);
}

bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Hit& hit) {
    if (!installed().raycast) { noWorld("raycast"); return false; }
    return installed().raycast(origin, direction, maxDistance, hit);
}

}  // namespace zn::sight
