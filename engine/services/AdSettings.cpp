/*
 * Reads the local ad network's settings and holds the command line's fill mode. readAdSettings()
 * starts from the defaults and replaces a field only after its value passes the checks, so one bad
 * key leaves the others alone. It does not apply the override, which callers get separately from
 * fillModeOverride().
 */
#include "engine/services/AdSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/LocalAdNetwork.h"

namespace zn::ads {

namespace {
std::optional<FillMode> gOverride;

void readSeconds(const Value& ads, const char* key, float& out) {
    const Value* v = ads.find(key);
    if (!v) return;
    // An hour is far beyond any ad network's answer; more is a damaged value.
    if (!v->isNumber() || !(v->asNumber() >= 0 && v->asNumber() <= 3600)) {
        // NaN lands here too: it fails both comparisons, and the negated test turns that into a
        // rejection. 0 and 3600 themselves pass.
        logWarn("settings: ads.", key, " must be a number of seconds in 0..3600, got ", v->isNumber() ? str(v->asNumber()) : std::string(v->kindName()), "; using ", out);
        return;
    }
    out = float(v->asNumber());
}
}  // namespace

std::optional<FillMode> parseFillMode(const std::string& text) {
    if (text == "fill") return FillMode::Fill;
    if (text == "nofill") return FillMode::NoFill;
    if (text == "flaky") return FillMode::Flaky;
    return std::nullopt;
}

const char* fillModeName(FillMode mode) {
    switch (mode) {
        case FillMode::Fill: return "fill";
        case FillMode::NoFill: return "nofill";
        case FillMode::Flaky: return "flaky";
    }
    return "fill";
}

AdSettings readAdSettings(const Value* ads) {
    AdSettings s;
    if (!ads || ads->isNull()) return s;
    if (!ads->isMap()) {
        logWarn("settings: \"ads\" must be an object, got ", ads->kindName(), "; ads use their defaults");
        return s;
    }
    readSeconds(*ads, "latency", s.latency);
    readSeconds(*ads, "interstitialCloseDelay", s.interstitialCloseDelay);
    readSeconds(*ads, "rewardedSeconds", s.rewardedSeconds);
    if (const Value* f = ads->find("fill")) {
        // A value that is not a string becomes nullopt and gets the same warning as an unknown
        // word.
        std::optional<FillMode> mode = f->isString() ? parseFillMode(f->asString()) : std::nullopt;
        if (mode) s.fill = *mode;
        else logWarn("settings: ads.fill must be \"fill\", \"nofill\" or \"flaky\"; using fill");
    }
    return s;
}

bool setFillMode(const std::string& mode) {
    std::optional<FillMode> m = parseFillMode(mode);
    if (!m) {
        logError("--ads: unknown fill mode \"", mode, "\" (fill, nofill or flaky)");
        return false;
    }
    // Stored before the lookup, so the choice is kept even when no engine or local network is
    // running.
    gOverride = m;
    if (Engine::exists())
        if (auto* net = Engine::current().system<LocalAdNetwork>()) net->setFillMode(*m);
    return true;
}

std::optional<FillMode> fillModeOverride() { return gOverride; }
void clearFillModeOverride() { gOverride.reset(); }

}  // namespace zn::ads
