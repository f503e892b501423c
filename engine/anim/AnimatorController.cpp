/*
 * Turns the JSON text of an animator controller into tables of parameters, states and transitions
 * that refer to each other by index, and keeps the results by name. Parsing goes in a fixed order,
 * parameters, state names, state bodies, then transitions, because each stage looks up indices in
 * the tables filled before it. The helpers report bad input by throwing a text that says where it
 * was found. loadController catches that, logs it and stores a null result under the name.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/ContentPath.h"
#include "engine/anim/Motion.h"
#include "engine/anim/MotionLibrary.h"
#include "engine/core/FileRead.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"

namespace zn {
namespace {
using json = nlohmann::json;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Recurses into arrays, so nested lists keep their shape: [1, [true, "a"]] becomes a list holding
// an integer and another list. A JSON object matches no branch and ends in fail.
Value toValue(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Must come before the is_number test, which is also true for integers. This way 3 stays an
    // integer, while 3.0 becomes a double.
    if (j.is_number_integer()) return Value(int64_t(j.get<int64_t>()));
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array()) {
        ValueList l;
        for (auto& e : j) l.push_back(toValue(e));
        return l;
    }
    // Null is accepted too and gives a default-constructed Value.
    if (j.is_null()) return {};
    fail("event arguments must be numbers, strings, booleans or lists");
}

ParamType paramType(const std::string& s) {
    if (s == "float") return ParamType::Float;
    if (s == "int") return ParamType::Int;
    if (s == "bool") return ParamType::Bool;
    if (s == "trigger") return ParamType::Trigger;
    fail("parameter type \"" + s + "\" is not one of float, int, bool, trigger");
}

// Throws instead of passing on the -1 from findParam, because -1 in the stored index fields means
// that no parameter was set.
int paramIndex(const AnimatorController& c, const std::string& n, const std::string& where) {
    int i = c.findParam(n);
    if (i < 0) fail(where + ": no parameter named \"" + n + "\"");
    return i;
}

int stateIndex(const AnimatorController& c, const std::string& n, const std::string& where) {
    int i = c.findState(n);
    if (i < 0) fail(where + ": no state named \"" + n + "\"");
    return i;
}

// The controller keeps this raw pointer and does not own it, so the motion must outlive every
// controller that refers to it.
const Motion* motionNamed(const std::string& n, const std::string& where) {
    const Motion* m = findMotion(n);
    if (!m) fail(where + ": no motion named \"" + n + "\"");
    return m;
}

// The keys are tried in the order "if", "ifNot", "param", and the first one present decides:
// {"if": "A", "param": "B", "less": 2} tests only A. Parameters must already be in the controller,
// since both the index and the type check read them.
Condition readCondition(const AnimatorController& c, const json& j, const std::string& where) {
    Condition cond;
    if (!j.is_object()) fail(where + ": a condition is an object like {\"if\": \"Name\"}");
    if (j.contains("if")) {
        cond.param = paramIndex(c, j.at("if").get<std::string>(), where);
        cond.mode = ConditionMode::If;
        return cond;
    }
    if (j.contains("ifNot")) {
        cond.param = paramIndex(c, j.at("ifNot").get<std::string>(), where);
        cond.mode = ConditionMode::IfNot;
        if (c.params[cond.param].type == ParamType::Trigger) fail(where + ": \"ifNot\" on a trigger");
        return cond;
    }
    if (!j.contains("param")) fail(where + ": a condition needs \"if\", \"ifNot\" or \"param\"");
    cond.param = paramIndex(c, j.at("param").get<std::string>(), where);
    ParamType t = c.params[cond.param].type;
    if (t == ParamType::Bool || t == ParamType::Trigger)
        fail(where + ": compare numbers only; use \"if\"/\"ifNot\" for \"" + c.params[cond.param].name + "\"");
    static const std::pair<const char*, ConditionMode> modes[] = {{"equals", ConditionMode::Equals},
                                                                  {"notEqual", ConditionMode::NotEqual},
                                                                  {"greater", ConditionMode::Greater},
                                                                  {"less", ConditionMode::Less}};
    // The first key in table order wins, so {"equals": 1, "less": 3} stores only the equality
    // test. Each comparison needs its own entry in "when".
    for (auto [key, mode] : modes)
        if (j.contains(key)) {
            cond.mode = mode;
            cond.threshold = j.at(key).get<float>();
            return cond;
        }
    fail(where + ": a number condition needs \"equals\", \"notEqual\", \"greater\" or \"less\"");
}
}  // namespace

// Names are compared exactly, including case. parseController refuses duplicates, so in a parsed
// controller the first match is the only one.
int AnimatorController::findState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

int AnimatorController::findParam(const std::string& n) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return int(i);
    return -1;
}

AnimatorController parseController(const std::string& text, const std::string& name) {
    json j;
    try {
        // Runs before the parse, so that text over the limits is refused before the parser works
        // through it.
        checkJsonLimits(text);
        j = json::parse(text);
    } catch (const std::exception& e) {
        fail(std::string("not valid JSON: ") + e.what());
    }
    AnimatorController c;
    c.name = name;
    try {
        // value() throws on a root that is not an object, so a file holding a bare array ends in
        // the "bad value" handler below.
        for (auto& p : j.value("parameters", json::array())) {
            ParamDef d;
            d.name = p.at("name").get<std::string>();
            d.type = paramType(p.value("type", std::string("float")));
            // One float field holds the default for all four parameter types: true is stored as 1
            // and false as 0. Without a default it stays 0.
            if (p.contains("default")) d.defaultValue = p["default"].is_boolean() ? float(p["default"].get<bool>())
                                                                                   : p["default"].get<float>();
            if (c.findParam(d.name) >= 0) fail("parameter \"" + d.name + "\" is declared twice");
            c.params.push_back(d);
        }
        // empty() is also true for null, so "states": null is refused here like an empty list. The
        // code below relies on states[0] existing.
        if (!j.contains("states") || j["states"].empty()) fail("a controller needs at least one state");
        // States first, so transitions can name any of them.
        for (auto& s : j["states"]) {
            StateDef st;
            st.name = s.at("name").get<std::string>();
            if (c.findState(st.name) >= 0) fail("state \"" + st.name + "\" is declared twice");
            c.states.push_back(st);
        }
        // Entry i in the JSON and state i in the table are the same state, because the first pass
        // added one per entry without skipping. The list does not grow during this loop, which
        // keeps the reference st valid.
        for (size_t i = 0; i < c.states.size(); ++i) {
            const json& s = j["states"][i];
            StateDef& st = c.states[i];
            std::string where = "state \"" + st.name + "\"";
            // "motion" takes precedence when both keys are present. With neither, the state has no
            // motion and gets its length and loop from the defaults below.
            if (s.contains("motion")) {
                st.motions.push_back({0, motionNamed(s["motion"].get<std::string>(), where)});
            } else if (s.contains("motions")) {
                if (!s.contains("blend")) fail(where + ": \"motions\" needs a \"blend\" parameter");
                st.blendParam = paramIndex(c, s["blend"].get<std::string>(), where);
                for (auto& e : s["motions"])
                    st.motions.push_back({e.value("threshold", 0.0f), motionNamed(e.at("motion").get<std::string>(), where)});
                // Puts the entries in ascending threshold order whatever the order in the file.
                // With run at 1 listed before idle at 0, idle becomes motions[0] and supplies the
                // default length and loop. Entries with equal thresholds may end up in either
                // order.
                std::sort(st.motions.begin(), st.motions.end(),
                          [](const BlendEntry& a, const BlendEntry& b) { return a.threshold < b.threshold; });
                if (st.motions.empty()) fail(where + ": \"motions\" is empty");
            }
            st.speed = s.value("speed", 1.0f);
            if (s.contains("speedParam")) st.speedParam = paramIndex(c, s["speedParam"].get<std::string>(), where);
            // The fallback is evaluated even when "length" is given, so the empty test has to
            // guard motions[0].
            st.length = s.value("length", st.motions.empty() ? 1.0f : st.motions[0].motion->length);
            // Exit times and event times are fractions of this length, so it has to be positive.
            // The check also covers a length taken over from the motion.
            if (st.length <= 0) fail(where + ": length must be above 0");
            st.loop = s.value("loop", st.motions.empty() ? true : st.motions[0].motion->loop);
            for (auto& e : s.value("events", json::array())) {
                AnimEvent ev;
                ev.time = e.at("time").get<float>();
                ev.call = e.at("call").get<std::string>();
                if (ev.call.empty()) fail(where + ": an event without an operation name");
                for (auto& a : e.value("args", json::array())) ev.args.push_back(toValue(a));
                st.events.push_back(std::move(ev));
            }
        }
        std::string def = j.value("defaultState", c.states[0].name);
        c.defaultState = stateIndex(c, def, "defaultState");
        int n = 0;
        for (auto& t : j.value("transitions", json::array())) {
            TransitionDef d;
            // Transitions have no names, so messages number them from 0 in file order and add the
            // two ends once they are known, as in "transition 2 (Any -> Punch)".
            std::string where = "transition " + std::to_string(n++);
            std::string from = t.at("from").get<std::string>();
            // "Any" is reserved here: as a source it is not looked up among the states, even if
            // one has that name.
            d.from = from == "Any" ? -1 : stateIndex(c, from, where);
            d.to = stateIndex(c, t.at("to").get<std::string>(), where);
            where += " (" + from + " -> " + c.states[d.to].name + ")";
            for (auto& cj : t.value("when", json::array())) d.conditions.push_back(readCondition(c, cj, where));
            // The presence of the key decides, not its value: "exitTime": 1 sets the flag, while
            // leaving it out stores the same 1.0 with the flag off.
            d.hasExitTime = t.contains("exitTime");
            d.exitTime = t.value("exitTime", 1.0f);
            d.duration = std::max(0.0f, t.value("duration", 0.0f));
            d.offset = t.value("offset", 0.0f);
            d.toSelf = t.value("toSelf", false);
            for (auto& nf : t.value("notFrom", json::array())) d.notFrom.push_back(stateIndex(c, nf.get<std::string>(), where));
            if (!d.notFrom.empty() && d.from != -1) fail(where + ": \"notFrom\" is for transitions from \"Any\"");
            if (!d.hasExitTime && d.conditions.empty())
                fail(where + ": needs conditions or an exit time, or it would fire every frame");
            c.transitions.push_back(std::move(d));
        }
    } catch (const json::exception& e) {
        // Missing keys and wrong value types arrive here. Errors raised through fail are
        // std::runtime_error, which json::exception does not derive from or catch, so they pass
        // this handler with their text unchanged.
        fail(std::string("bad value: ") + e.what());
    }
    return c;
}

namespace {
// Built on the first call, so it is ready even when a static initializer elsewhere asks for a
// controller.
std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> m;
    return m;
}
}  // namespace

std::shared_ptr<const AnimatorController> loadController(const std::string& name) {
    // Tests whether the name is present, not whether the pointer is set, so a stored null counts
    // as a hit and the file is not read again.
    auto it = cache().find(name);
    if (it != cache().end()) return it->second;
    std::string path = contentPath("animators/" + name + ".json");
    std::shared_ptr<const AnimatorController> result;
    std::string text;
    if (!readWholeFile(path, text)) {
        logError("animator controller \"", name, "\": cannot read ", path);
    } else {
        try {
            // If parsing throws, the assignment never happens and result stays null, which is what
            // gets stored below.
            result = std::make_shared<const AnimatorController>(parseController(text, name));
        } catch (const std::exception& e) {
            logError("animator controller \"", name, "\" (", path, "): ", e.what());
        }
    }
    cache()[name] = result;  // a broken file is reported once, not every frame
    return result;
}

// Holders of a shared pointer keep their old controller. The next loadController call for a name
// reads the file again, including names that failed before.
void clearControllerCache() { cache().clear(); }

}  // namespace zn
