#pragma once
// Conversions between Json and zn::Value; engine-internal.
#include <nlohmann/json.hpp>

namespace zn {
// Ordered, so that objects keep the order they have in the file.
using Json = nlohmann::ordered_json;
}
#include <string>

#include "engine/core/Value.h"

namespace zn {

Value jsonToValue(const Json& j);
Json valueToJson(const Value& v);
// Parses JSON text; throws std::runtime_error with line and column on bad text.
Json parseJson(const std::string& text);
std::string readTextFile(const std::string& path);  // throws std::runtime_error

}  // namespace zn
