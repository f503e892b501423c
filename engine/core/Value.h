#pragma once
// A JSON-shaped value: what scene files, scripts, action arguments and dumps carry.
// The engine converts it to and from real JSON; game code never sees the JSON library.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zn {

class Object;
struct Value;
using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<std::string, Value>>;  // keeps file order

struct Value {
    // An object alternative carries resolved references in action arguments and calls.
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueList, ValueMap, Object*> v;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v(b) {}
    Value(int i) : v(int64_t(i)) {}
    Value(int64_t i) : v(i) {}
    Value(float f) : v(double(f)) {}
    Value(double d) : v(d) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(ValueList l) : v(std::move(l)) {}
    Value(ValueMap m) : v(std::move(m)) {}
    Value(Object* o) : v(o) {}

    bool isNull() const { return v.index() == 0; }
    bool isBool() const { return v.index() == 1; }
    bool isInt() const { return v.index() == 2; }
    bool isNumber() const { return v.index() == 2 || v.index() == 3; }
    bool isString() const { return v.index() == 4; }
    bool isList() const { return v.index() == 5; }
    bool isMap() const { return v.index() == 6; }
    bool isObject() const { return v.index() == 7; }

    bool asBool() const { return std::get<bool>(v); }
    // A number as an integer, truncated toward zero; a double beyond int64 saturates (NaN
    // gives 0). Fields and arguments check the range of their own type first.
    int64_t asInt() const;
    double asNumber() const { return isInt() ? double(std::get<int64_t>(v)) : std::get<double>(v); }
    const std::string& asString() const { return std::get<std::string>(v); }
    const ValueList& asList() const { return std::get<ValueList>(v); }
    const ValueMap& asMap() const { return std::get<ValueMap>(v); }
    ValueMap& asMap() { return std::get<ValueMap>(v); }
    Object* asObject() const { return std::get<Object*>(v); }

    // Map lookup; nullptr when this is not a map or has no such key.
    const Value* find(const std::string& key) const;
    const char* kindName() const;
    bool operator==(const Value&) const = default;
};

// A flag as fields and scripts give it: true or false, or a number (non-zero is true);
// `fallback` for anything else.
inline bool asFlag(const Value& v, bool fallback) {
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return v.asNumber() != 0;
    return fallback;
}

}  // namespace zn
