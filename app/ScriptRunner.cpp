/*
 * Plays timed script commands at the start of each frame, turning each verb into input, UI,
 * object, device or engine calls. A frame first lets go of keys whose time has come, then runs the
 * commands that are due, in list order; presses go through a pointer helper and dumps through a
 * JSON writer. Keys pressed by commands join a release list that later frames work off, and the
 * run counts as finished once both the commands and that list are used up. A command that cannot
 * be carried out logs a warning with its script line, and the script goes on.
 */
#include "app/ScriptRunner.h"

#include "app/Paths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/services/WallClock.h"
#include "engine/services/Reachability.h"
#include "engine/services/SilentMode.h"
#include "engine/ui/RectTransform.h"

namespace zn {

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, const std::string& dataDir)
    : commands_(std::move(commands)), dataDir_(dataDir), dumpPath_(dataDir + "/dump.jsonl") {}

void ScriptRunner::beginFrame() {
    const Time& t = time();
    // Real time at the start of this frame: 0 on the first frame.
    const double now = t.unscaledTime - t.unscaledDeltaTime + 1e-9;
    // Releases go before commands, so a key pressed by a command below stays down until at least
    // the next frame's pass, even for a hold of zero seconds. The index stays put after an erase
    // because the next entry moves into its place.
    for (size_t i = 0; i < releases_.size();) {
        if (releases_[i].at < 0 || releases_[i].at <= now) {
            input().keyUp(releases_[i].key);
            releases_.erase(releases_.begin() + long(i));
        } else {
            ++i;
        }
    }
    while (next_ < commands_.size() && commands_[next_].at <= now) run(commands_[next_++]);
}

void ScriptRunner::run(const ScriptCommand& c) {
    const std::string where = str("script line ", c.line, ": ");
    std::string why;
    if (c.verb == "call") {
        // "Object.Type.Operation" or "Type.Operation"; the object part may hold a path.
        const std::string& p = c.target;
        // Splitting from the right keeps dots in the object part: "Door.Lock.Open" gives operation
        // "Open", type "Lock" and object "Door".
        const size_t opDot = p.rfind('.');
        const std::string op = p.substr(opDot + 1);
        const std::string head = p.substr(0, opDot);
        const size_t typeDot = head.rfind('.');
        Component* comp = nullptr;
        if (typeDot == std::string::npos) {
            comp = findSingleComponent(head, why);
        } else if (Object* o = findScriptObject(head.substr(0, typeDot))) {
            comp = o->getComponent(head.substr(typeDot + 1));
            if (!comp) why = o->name + " has no " + head.substr(typeDot + 1);
        } else {
            why = "no object \"" + head.substr(0, typeDot) + "\"";
        }
        if (!comp) { logWarn(where, why); return; }
        if (!comp->call(op, c.args.isList() ? c.args.asList() : ValueList{})) logWarn(where, "call ", p, " failed");
    } else if (c.verb == "press" || c.verb == "down" || c.verb == "up") {
        pointer(c);
    } else if (c.verb == "key") {
        input().keyDown(c.target);
        releases_.push_back({c.target, -1});
    } else if (c.verb == "hold") {
        input().keyDown(c.target);
        // The end counts from the scripted time, not from the frame that ran it: a hold at 2 for
        // 0.5 ends in the first frame starting at or past 2.5.
        releases_.push_back({c.target, c.at + c.duration});
    } else if (c.verb == "axis") {
        input().setAxisOverride(c.target, float(c.args.asNumber()));
    } else if (c.verb == "set") {
        if (!setPath(c.target, c.args, why)) logWarn(where, "set ", c.target, ": ", why);
    } else if (c.verb == "teleport") {
        Object* o = findScriptObject(c.target);
        if (!o) { logWarn(where, "no object \"", c.target, "\""); return; }
        const auto& l = c.args.asList();
        o->transform().setPosition(Vec3(l[0].asNumber(), l[1].asNumber(), l[2].asNumber()));
    } else if (c.verb == "dump") {
        dump(c);
    } else if (c.verb == "screenshot") {
        if (!requestScreenshot(dataDir_ + "/" + c.target, int(c.duration)))
            logWarn(where, "no screenshot in a run without a renderer (use --offscreen)");
    } else if (c.verb == "clock") {
        wallclock::advance(std::chrono::microseconds(static_cast<long long>(c.duration * 1e6)));
        logInfo("clock moved to ", wallclock::formatIso8601(wallclock::now()));
    } else if (c.verb == "lifecycle") {
        // What a phone sends when the app leaves the screen, comes back, or runs short of memory.
        if (c.target == "lowMemory") Engine::current().lowMemory();
        else Engine::current().applicationPause(c.target == "background");
    } else if (c.verb == "network") {
        device::setNetworkOverride(c.target == "online");
    } else if (c.verb == "silentMode") {
        // What a phone's ringer switch does while the game runs.
        device::setSilentModeOverride(c.target == "on");
    } else if (c.verb == "quit") {
        Engine::current().requestQuit(0);
    }
}

void ScriptRunner::pointer(const ScriptCommand& c) {
    const std::string where = str("script line ", c.line, ": ");
    Object* o = findScriptObject(c.target);
    if (!o) { logWarn(where, "no object \"", c.target, "\""); return; }
    if (!o->activeInHierarchy()) { logWarn(where, c.verb, " on inactive ", c.target, " ignored"); return; }
    bool any = false;
    PointerEvent ev;
    // Without a point the event keeps its default position. With one, [1, 0.5] on a rectangle from
    // (-50, -10) to (50, 10) gives the local point (50, 0), which is then turned into pixels.
    if (c.args.isList()) {
        // A point on the element (a slider's far end, the edge of a stick): its pixels now.
        const auto* rt = o->getComponent<RectTransform>();
        if (!rt) { logWarn(where, c.target, " has no rectangle to take a point on"); return; }
        const ui::Rect r = rt->localRect();
        const Vec2 uv(float(c.args.asList()[0].asNumber()), float(c.args.asList()[1].asNumber()));
        ev.position = rt->toPixels().apply(r.min + (r.max - r.min) * uv);
    }
    for (auto& comp : o->components()) {
        auto* h = dynamic_cast<PointerHandler*>(comp.get());
        if (!h || !comp->enabled()) continue;
        any = true;
        // A press hands each enabled handler down, up and click in that order before the next
        // component gets its turn.
        if (c.verb == "down" || c.verb == "press") h->onPointerDown(ev);
        if (c.verb == "up" || c.verb == "press") h->onPointerUp(ev);
        if (c.verb == "press") h->onPointerClick(ev);
    }
    if (!any) logWarn(where, c.target, " takes no pointer input");
}

void ScriptRunner::dump(const ScriptCommand& c) {
    const Time& t = time();
    Json line;
    line["at"] = t.unscaledTime - t.unscaledDeltaTime;
    line["frame"] = t.frameCount;
    line["scene"] = scenes().activeIndex();
    Json values = Json::object();
    for (auto& p : c.args.asList()) {
        std::string why;
        Value v = resolveDumpPath(p.asString(), why);
        // A path that fails only warns; its value is still written, so the line keeps a key for
        // each path asked for.
        if (!why.empty()) logWarn("script line ", c.line, ": dump ", p.asString(), ": ", why);
        values[p.asString()] = valueToJson(v);
    }
    line["values"] = values;
    // Opened at the first dump and in append mode, so lines already in the file stay. The flush
    // below hands each line over at once instead of leaving it in the stream's buffer.
    if (!dumpOut_.is_open()) dumpOut_.open(dumpPath_, std::ios::app);
    dumpOut_ << dumpJsonLine(line) << '\n';
    dumpOut_.flush();
}

}  // namespace zn
