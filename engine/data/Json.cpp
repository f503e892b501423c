/*
 * Reads JSON text and converts between the JSON library's tree and Value trees, recursing into
 * lists and maps. Parsing and file reading report failure as std::runtime_error, which callers
 * wrap with their own context.
 */
#include "engine/data/Json.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/FileRead.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Object.h"

namespace zn {

Value jsonToValue(const Json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return {};
        case nlohmann::json::value_t::boolean: return j.get<bool>();
        case nlohmann::json::value_t::number_integer: return j.get<int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            // Beyond int64: kept as the number it is rather than wrapped to a negative one.
            const uint64_t u = j.get<uint64_t>();
            // 9223372036854775807 still fits and stays an integer; 9223372036854775808 becomes the
            // double 2^63.
            return u <= uint64_t(INT64_MAX) ? Value(int64_t(u)) : Value(double(u));
        }
        case nlohmann::json::value_t::number_float: return j.get<double>();
        case nlohmann::json::value_t::string: return j.get<std::string>();
        case nlohmann::json::value_t::array: {
            ValueList l;
            l.reserve(j.size());
            for (auto& e : j) l.push_back(jsonToValue(e));
            return l;
        }
        case nlohmann::json::value_t::object: {
            ValueMap m;
            for (auto& [k, e] : j.items()) m.push_back({k, jsonToValue(e)});
            return m;
        }
        // Binary and discarded values have no Value kind and become null.
        default: return {};
    }
}

Json valueToJson(const Value& v) {
    if (v.isNull()) return nullptr;
    if (v.isBool()) return v.asBool();
    if (v.isInt()) return v.asInt();
    if (v.isNumber()) return v.asNumber();
    if (v.isString()) return v.asString();
    // A reference is written as the object's name, so reading the JSON back gives a string, not a
    // reference.
    if (v.isObject()) return v.asObject() ? Json(v.asObject()->name) : Json(nullptr);
    if (v.isList()) {
        Json a = Json::array();
        for (auto& e : v.asList()) a.push_back(valueToJson(e));
        return a;
    }
    Json o = Json::object();
    // If the map repeats a key, the last value wins here, whereas Value::find returns the first.
    for (auto& [k, e] : v.asMap()) o[k] = valueToJson(e);
    return o;
}

Json parseJson(const std::string& text) {
    // The limits are checked on the raw text, before the parser builds or recurses into anything.
    checkJsonLimits(text);
    try {
        // ordered parse keeps designers' field order for objects read into ValueMap
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("bad JSON: ") + e.what());
    }
}

std::string readTextFile(const std::string& path) {
    std::string text;
    if (!readWholeFile(path, text)) throw std::runtime_error("cannot read " + path);
    return text;
}

}  // namespace zn
