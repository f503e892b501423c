#include "engine/data/Json.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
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
        default: return {};
    }
}

Json valueToJson(const Value& v) {
    if (v.isNull()) return nullptr;
    if (v.isBool()) return v.asBool();
    if (v.isInt()) return v.asInt();
    if (v.isNumber()) return v.asNumber();
    if (v.isString()) return v.asString();
    if (v.isObject()) return v.asObject() ? Json(v.asObject()->name) : Json(nullptr);
    if (v.isList()) {
        Json a = Json::array();
        for (auto& e : v.asList()) a.push_back(valueToJson(e));
        return a;
    }
    Json o = Json::object();
    for (auto& [k, e] : v.asMap()) o[k] = valueToJson(e);
    return o;
}

namespace {

std::string where(const std::string& text, size_t at) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// One pass over the text outside strings: the nesting depth and every number's range,
// checked before the parser builds anything, so the errors can name where they are.
void checkJsonText(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > kMaxJsonDepth)
                throw std::runtime_error(str("bad JSON at ", where(text, i), ": nested deeper than ", kMaxJsonDepth, " levels"));
        } else if (ch == ']' || ch == '}') {
            --depth;
        } else if (ch == '-' || (ch >= '0' && ch <= '9')) {
            size_t end = i;
            while (end < text.size() && std::strchr("+-.0123456789eE", text[end]) && text[end] != '\0') ++end;
            const std::string number = text.substr(i, end - i);
            errno = 0;
            char* stop = nullptr;
            const double d = std::strtod(number.c_str(), &stop);
            if (stop != number.c_str() && (!std::isfinite(d) || (errno == ERANGE && std::fabs(d) > 1.0)))
                throw std::runtime_error(str("bad JSON at ", where(text, i), ": number ", number, " is out of range"));
            i = end - 1;
        }
    }
}

}  // namespace

Json parseJson(const std::string& text) {
    checkJsonText(text);
    try {
        // ordered parse keeps designers' field order for objects read into ValueMap
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("bad JSON: ") + e.what());
    }
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zn
