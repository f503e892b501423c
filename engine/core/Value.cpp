#include "engine/core/Value.h"

namespace zn {

const Value* Value::find(const std::string& key) const {
    if (!isMap()) return nullptr;
    for (auto& [k, val] : asMap())
        if (k == key) return &val;
    return nullptr;
}

const char* Value::kindName() const {
    static const char* names[] = {"null", "bool", "integer", "number", "string", "list", "map", "object reference"};
    return names[v.index()];
}

}  // namespace zn
