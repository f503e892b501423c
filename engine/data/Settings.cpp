/*
 * Keeps the parsed settings file as one process-wide Value and answers dotted-path lookups in it.
 * The first lookup triggers the load, and the text and number getters both go through the same
 * path walk. A reload replaces the whole tree, so do not hold a returned pointer or reference
 * across it.
 */
#include "engine/data/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace zn {
namespace {
Value& cache() {
    static Value v;
    return v;
}
bool& loaded() {
    static bool l = false;
    return l;
}
}  // namespace

void reloadSettings() {
    const std::string dir = Engine::exists() ? Engine::current().config().contentDir : std::string(ZN_SOURCE_DIR "/content");
    const std::string path = dir + "/settings.json";
    try {
        cache() = jsonToValue(parseJson(readTextFile(path)));
        if (!cache().isMap()) throw std::runtime_error("not a JSON object");
    } catch (const std::runtime_error& e) {
        logError("settings ", path, ": ", e.what(), "; using built-in defaults");
        cache() = ValueMap{};
    }
    // Set after a failed read too, so a broken file is logged once instead of being read again at
    // each lookup.
    loaded() = true;
}

const Value& settings() {
    if (!loaded()) reloadSettings();
    return cache();
}

// "links.store" looks up "links", then "store" in the result; a missing step gives nullptr.
const Value* setting(const std::string& path) {
    const Value* at = &settings();
    size_t start = 0;
    while (at) {
        const size_t dot = path.find('.', start);
        at = at->find(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

std::string settingText(const std::string& path, const std::string& fallback) {
    const Value* v = setting(path);
    return v && v->isString() ? v->asString() : fallback;
}

double settingNumber(const std::string& path, double fallback) {
    const Value* v = setting(path);
    return v && v->isNumber() ? v->asNumber() : fallback;
}

}  // namespace zn
