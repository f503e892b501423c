#include "engine/core/Value.h"

#include <cmath>

namespace zn {

const Value* Value::find(const std::string& key) const {
    if (!isMap()) return nullptr;
    for (auto& [k, val] : asMap())
        if (k == key) return &val;
    return nullptr;
}

int64_t Value::asInt() const {
    if (isInt()) return std::get<int64_t>(v);
    const double d = std::get<double>(v);
    if (std::isnan(d)) return 0;
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(d);
}

const char* Value::kindName() const {
    static const char* names[] = {"null", "bool", "integer", "number", "string", "list", "map", "object reference"};
    return names[v.index()];
}

}  // namespace zn
