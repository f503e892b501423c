#pragma once
// Headless scripts: JSON Lines of timed commands, {"at": seconds, <verb>: ...}, run on the
// first frame whose real time (counted from the first frame) is at or past `at`, in file
// order. The verbs press UI buttons, call operations, send keys and axes, set and dump
// fields, move objects, move the calendar clock forward, send the application to the
// background and back, force the internet on or off, switch the phone's silent mode on or
// off, and quit.
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace zn {

struct ScriptCommand {
    int line = 0;
    double at = 0;
    std::string verb;   // call press down up key hold axis set teleport dump screenshot lifecycle clock network silentMode quit
    std::string target; // the verb's main text: path, key name or axis name
    Value args;         // call: list of arguments; set/axis: value; teleport: [x, y, z]; dump: paths;
                        // press/down/up: where on the element, [u, v] from its lower left (0..1), or null
    double duration = 0;  // hold: seconds; screenshot: scale; clock: seconds to move it by
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "script line N: why"; empty when the script is good
};

ScriptParse parseScript(const std::string& text);
ScriptParse parseScriptFile(const std::string& path);

}  // namespace zn
