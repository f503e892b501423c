#pragma once
// Load-time rules the set pieces share (see Type::check): each returns what is wrong with
// a scene's settings, or "" when they are good.
#include <string>
#include <vector>

namespace zn {

class Object;

// A zone component needs a trigger volume on its own object to notice anything.
std::string needsTriggerVolume(const Object& zone);

// A condition list (and, for the entries that count, its count list) at least as long
// as the object list it goes with. `countValue` is the condition that reads a count.
template <class E>
std::string parallelLists(size_t objects, const std::vector<E>& conditions, const std::vector<int>& counts, E countValue,
                          const char* countList) {
    if (conditions.size() < objects)
        return std::to_string(objects) + " objects but " + std::to_string(conditions.size()) + " conditions";
    for (size_t i = 0; i < objects; ++i)
        if (conditions[i] == countValue && i >= counts.size())
            return "entry " + std::to_string(i) + " waits for a count, and " + countList + " has none for it";
    return "";
}

}  // namespace zn
