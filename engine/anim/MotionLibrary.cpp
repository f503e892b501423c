/*
 * Builds the motion list once, on the first query, and answers from it afterwards. Both public
 * functions read the same const static vector, so a returned pointer stays valid while the program
 * runs.
 */
#include "engine/anim/MotionLibrary.h"

#include <algorithm>
#include <map>

#include "engine/anim/MotionBuilder.h"

namespace zn {

// Defined by the motion data files, grouped by kind of movement.
void addLocomotionMotions(std::vector<Motion>& out);
void addCombatMotions(std::vector<Motion>& out);
void addGestureMotions(std::vector<Motion>& out);

namespace {
const std::vector<Motion>& library() {
    static const std::vector<Motion> all = [] {
        std::vector<Motion> v;
        addLocomotionMotions(v);
        addCombatMotions(v);
        addGestureMotions(v);
        // sampleTrack needs ascending phases. Only bone tracks are sorted here, so hips keys must
        // be written in order.
        for (Motion& m : v)
            for (MotionTrack& t : m.rotations)
                std::stable_sort(t.begin(), t.end(), [](auto& a, auto& b) { return a.phase < b.phase; });
        return v;
    }();
    return all;
}
}  // namespace

const Motion* findMotion(std::string_view name) {
    // If two motions share a name, the one added first wins.
    for (const Motion& m : library())
        if (m.name == name) return &m;
    return nullptr;
}

std::vector<std::string> motionNames() {
    std::vector<std::string> out;
    for (const Motion& m : library()) out.push_back(m.name);
    return out;
}

}  // namespace zn
