/*
 * Reads keyed transform clips from JSON and samples their curves. loadTransformClip finds the file
 * and passes its text to parseTransformClip, which checks and sorts the data so that
 * TransformCurve::evaluate can rely on keys in time order. Parse errors travel as exceptions up to
 * the loader, which logs them and returns nullptr.
 */
#include "engine/anim/TransformClip.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/ContentPath.h"
#include "engine/core/FileRead.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"

namespace zn {
namespace {
using json = nlohmann::json;
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

WrapMode wrapFrom(const std::string& s) {
    const auto& items = EnumInfo<WrapMode>::items();
    for (auto& [n, v] : items)
        if (n == s) return WrapMode(v);
    fail("wrapMode \"" + s + "\" is not one of Once, Loop, PingPong, ClampForever");
}
}  // namespace

// Times outside the keys hold the first or last value, and no keys give zero. Two inner keys at
// the same time make a jump: with keys at 0, 1, 1 and 2, t = 1 already takes the later of the
// pair.
Vec3 TransformCurve::evaluate(float t) const {
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float u = span > 1e-6f ? (t - keys[i - 1].first) / span : 1.0f;
            return glm::mix(keys[i - 1].second, keys[i].second, u);
        }
    return keys.back().second;
}

TransformClip parseTransformClip(const std::string& text, const std::string& name) {
    json j;
    try {
        // The limits are checked before the parser sees the text, and inside the try, so a failure
        // here is also reported as invalid JSON.
        checkJsonLimits(text);
        j = json::parse(text);
    } catch (const std::exception& e) {
        fail(std::string("not valid JSON: ") + e.what());
    }
    TransformClip c;
    c.name = name;
    try {
        c.length = j.value("length", 1.0f);
        // Written as a negation so that NaN is refused as well.
        if (!(c.length > 0)) fail("length must be above 0");
        c.wrapMode = wrapFrom(j.value("wrapMode", std::string("Once")));
        if (c.wrapMode == WrapMode::Default) c.wrapMode = WrapMode::Once;
        for (auto& cj : j.value("curves", json::array())) {
            TransformCurve cu;
            cu.path = cj.value("path", std::string());
            std::string prop = cj.at("property").get<std::string>();
            if (prop == "localPosition") cu.property = ClipProperty::LocalPosition;
            else if (prop == "localEulerAngles") cu.property = ClipProperty::LocalEulerAngles;
            else if (prop == "localScale") cu.property = ClipProperty::LocalScale;
            else fail("property \"" + prop + "\" is not localPosition, localEulerAngles or localScale");
            cu.relative = cj.value("relative", false);
            for (auto& k : cj.at("keys")) {
                if (!k.is_array() || k.size() != 4) fail("a key is [time, x, y, z]");
                cu.keys.push_back({k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
            }
            if (cu.keys.empty()) fail("a curve without keys");
            // The stable sort keeps keys of equal time in file order, which decides the two sides
            // of a jump.
            std::stable_sort(cu.keys.begin(), cu.keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
            c.curves.push_back(std::move(cu));
        }
        for (auto& e : j.value("events", json::array())) {
            AnimEvent ev;
            ev.time = e.at("time").get<float>();
            ev.call = e.at("call").get<std::string>();
            c.events.push_back(std::move(ev));
        }
    } catch (const json::exception& e) {
        // Missing fields and wrong types end up here. The errors raised by fail are not json
        // exceptions, so they pass by with their own message.
        fail(std::string("bad value: ") + e.what());
    }
    return c;
}

// The cache has no lock, so calls belong on one thread.
std::shared_ptr<const TransformClip> loadTransformClip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const TransformClip>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const TransformClip> result;
    std::string path = contentPath("animators/clips/" + name + ".json");
    if (std::string text; readWholeFile(path, text)) {
        try {
            result = std::make_shared<const TransformClip>(parseTransformClip(text, name));
        } catch (const std::exception& e) {
            logError("animation clip \"", name, "\" (", path, "): ", e.what());
        }
    }
    // A null result is stored too, so a missing or broken file is neither read nor logged again.
    cache[name] = result;
    return result;
}

}  // namespace zn
