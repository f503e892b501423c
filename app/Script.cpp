/*
 * Turns a JSON Lines script into a list of ScriptCommand, checking the whole text before a command
 * can run. parseScript goes line by line, parseLine checks one object and fills in its command,
 * and the first fault ends the parse with a message naming the line. Verbs share the same few
 * fields: target holds the verb's text, args holds lists and values, and duration holds a number,
 * be it the seconds of a hold or the scale of a screenshot. Commands keep the order of the text,
 * whatever their times.
 */
#include "app/Script.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/services/WallClock.h"

namespace zn {
namespace {

// A new verb needs an entry here and a branch in parseLine. With the entry alone, a line using it
// would be accepted with its value unchecked and its target empty.
const char* kVerbs[] = {"call", "press", "down", "up", "key", "hold", "axis", "set", "teleport", "dump", "screenshot", "lifecycle", "clock", "network", "silentMode", "quit"};

// A number a float can hold (axis values and positions become floats).
bool isFloat(const Json& j) {
    // 1e39 is a valid JSON number but lies above the largest float, about 3.4e38, so it is refused
    // here instead of overflowing in a later conversion.
    return j.is_number() && std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

// A file name for the data folder: no folders, no way up, no control bytes (a NUL would cut
// the name short when the file is opened), and the .png ending.
bool plainPngName(const std::string& name) {
    // Five characters is the shortest name with something before the ending: "a.png" passes,
    // ".png" alone does not.
    if (name.size() < 5 || name.substr(name.size() - 4) != ".png") return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
        return false;
    // The unsigned type matters: where char is signed, the bytes of non-ASCII UTF-8 letters are
    // negative and would be refused as below 0x20.
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}

// Returns an empty text on success, otherwise the reason. On failure c may be half filled, so the
// caller has to drop it, as parseScript does.
std::string parseLine(const Json& j, ScriptCommand& c) {
    if (!j.is_object()) return "a command is a JSON object";
    if (!j.contains("at") || !j["at"].is_number()) return "\"at\" (seconds) is missing or not a number";
    c.at = j["at"].get<double>();
    if (c.at < 0) return "\"at\" must not be negative";
    int verbs = 0;
    // The last match stays in c.verb, but it is used only when the count is exactly one; a line
    // with both "key" and "quit" counts two and is refused.
    for (const char* v : kVerbs)
        if (j.contains(v)) { c.verb = v; ++verbs; }
    if (verbs != 1) return verbs ? "more than one verb in one command" : "no verb (call, press, down, up, key, hold, axis, set, teleport, dump, screenshot, lifecycle, clock, network, silentMode, quit)";
    const Json& main = j[c.verb];
    // Refuses a key the verb does not use, so a misspelt optional key, such as "arg" for "args",
    // is an error instead of being silently ignored.
    auto allowOnly = [&](std::initializer_list<const char*> extra) -> std::string {
        for (auto& [k, v] : j.items()) {
            if (k == "at" || k == c.verb) continue;
            bool ok = false;
            for (const char* e : extra) ok = ok || k == e;
            if (!ok) return "unknown key \"" + k + "\" for " + c.verb;
        }
        return {};
    };
    auto needText = [&]() -> std::string {
        if (!main.is_string() || main.get<std::string>().empty()) return "\"" + c.verb + "\" needs a non-empty text";
        c.target = main.get<std::string>();
        return {};
    };
    std::string err;
    if (c.verb == "call") {
        // Each helper returns an empty text when it has no complaint, and the || stops at the
        // first one that has, so err holds that message. needText has also filled c.target by the
        // time the next test reads it.
        if ((err = needText()).size() || (err = allowOnly({"args"})).size()) return err;
        if (c.target.find('.') == std::string::npos) return "call needs \"Object.Type.Operation\" or \"Type.Operation\"";
        if (j.contains("args") && !j["args"].is_array()) return "\"args\" must be a list";
        // Without "args" the command still gets an empty list, so a call carries a list either
        // way.
        c.args = j.contains("args") ? jsonToValue(j["args"]) : Value(ValueList{});
    } else if (c.verb == "key") {
        if ((err = needText()).size() || (err = allowOnly({})).size()) return err;
    } else if (c.verb == "press" || c.verb == "down" || c.verb == "up") {
        if ((err = needText()).size() || (err = allowOnly({"point"})).size()) return err;
        if (j.contains("point")) {
            const auto& pt = j["point"];
            if (!pt.is_array() || pt.size() != 2 || !isFloat(pt[0]) || !isFloat(pt[1]))
                return "\"point\" must be [u, v]: where on the element, 0..1 from its lower left";
            c.args = jsonToValue(pt);
        }
    } else if (c.verb == "hold") {
        if ((err = needText()).size() || (err = allowOnly({"for"})).size()) return err;
        if (!j.contains("for") || !j["for"].is_number() || j["for"].get<double>() < 0)
            return "hold needs \"for\": seconds";
        c.duration = j["for"].get<double>();
    } else if (c.verb == "axis") {
        if ((err = needText()).size() || (err = allowOnly({"value"})).size()) return err;
        if (!j.contains("value") || !isFloat(j["value"])) return "axis needs a number \"value\"";
        c.args = jsonToValue(j["value"]);
    } else if (c.verb == "set") {
        if ((err = needText()).size() || (err = allowOnly({"value"})).size()) return err;
        if (!j.contains("value")) return "set needs a \"value\"";
        if (c.target.find('.') == std::string::npos) return "set needs \"Object.Type.field\"";
        c.args = jsonToValue(j["value"]);
    } else if (c.verb == "teleport") {
        if ((err = needText()).size() || (err = allowOnly({"to"})).size()) return err;
        // A missing "to" becomes a JSON null, which fails the is_array test and gives the same
        // message as a wrong shape.
        const Json& to = j.contains("to") ? j["to"] : Json();
        if (!to.is_array() || to.size() != 3 || !isFloat(to[0]) || !isFloat(to[1]) || !isFloat(to[2]))
            return "teleport needs \"to\": [x, y, z]";
        c.args = jsonToValue(to);
    } else if (c.verb == "dump") {
        if ((err = allowOnly({})).size()) return err;
        if (!main.is_array() || main.empty()) return "dump needs a non-empty list of paths";
        for (auto& p : main)
            if (!p.is_string()) return "dump paths must be texts";
        c.args = jsonToValue(main);
    } else if (c.verb == "screenshot") {
        if ((err = needText()).size() || (err = allowOnly({"scale"})).size()) return err;
        // A plain file name: screenshots land in the data folder and nowhere else.
        if (!plainPngName(c.target))
            return "screenshot takes a file name ending in .png (it is written to the data folder)";
        c.duration = j.contains("scale") && j["scale"].is_number_integer() ? j["scale"].get<int>() : 1;
        if (c.duration < 1 || c.duration > 8) return "screenshot scale must be 1..8";
    } else if (c.verb == "clock") {
        if ((err = needText()).size() || (err = allowOnly({})).size()) return err;
        const auto by = wallclock::parseAdvance(c.target);
        if (!by) return "clock takes an amount with a unit: \"+30h\", \"+90m\", \"+45s\", \"+2d\"";
        c.duration = double(by->count()) / 1e6;
    } else if (c.verb == "lifecycle") {
        if ((err = needText()).size() || (err = allowOnly({})).size()) return err;
        if (c.target != "background" && c.target != "foreground" && c.target != "lowMemory")
            return "lifecycle takes \"background\", \"foreground\" or \"lowMemory\"";
    } else if (c.verb == "network") {
        if ((err = needText()).size() || (err = allowOnly({})).size()) return err;
        if (c.target != "online" && c.target != "offline") return "network takes \"online\" or \"offline\"";
    } else if (c.verb == "silentMode") {
        if ((err = needText()).size() || (err = allowOnly({})).size()) return err;
        if (c.target != "on" && c.target != "off") return "silentMode takes \"on\" or \"off\"";
    } else if (c.verb == "quit") {
        if ((err = allowOnly({})).size()) return err;
        if (!main.is_boolean() || !main.get<bool>()) return "quit takes true";
    }
    return {};
}

}  // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted too, so the number in an error matches the line an editor shows.
        ++n;
        // Since getline removes only the \n, the \r is needed here for blank lines in files with
        // CRLF endings to count as blank.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;  // blank lines are allowed
        ScriptCommand c;
        c.line = n;
        std::string why;
        try {
            why = parseLine(parseJson(line), c);
        } catch (const std::exception& e) {
            // The text is one line: its column is what places the fault.
            why = e.what();
            if (const size_t at = why.find("at line 1, column "); at != std::string::npos) why.replace(at, 10, "at");
        }
        if (!why.empty()) {
            out.error = str("script line ", n, ": ", why);
            // Drops the commands already read, so a caller never gets part of a script together
            // with an error.
            out.commands.clear();
            return out;
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

ScriptParse parseScriptFile(const std::string& path) {
    // parseScript already turns the faults of single lines into its own error; this catch covers a
    // file that cannot be read.
    try {
        return parseScript(readTextFile(path));
    } catch (const std::exception& e) {
        ScriptParse p;
        p.error = str("script: ", e.what());
        return p;
    }
}

}  // namespace zn
