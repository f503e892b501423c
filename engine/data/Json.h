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
// The way JSON text is read (scenes, templates, settings, script lines). Throws
// std::runtime_error naming the line and column on bad text and on text beyond the limits
// of checkJsonLimits (engine/core/JsonLimits.h).
Json parseJson(const std::string& text);
// One line of JSON for the logs and dumps the game writes. Text that is not valid UTF-8
// (a damaged store value, say) is written with replacement characters rather than throwing.
template <class J> std::string dumpJsonLine(const J& j) { return j.dump(-1, ' ', false, J::error_handler_t::replace); }
std::string readTextFile(const std::string& path);  // throws std::runtime_error

}  // namespace zn
