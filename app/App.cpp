#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Platform.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/WallClock.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/level/SceneMap.h"

namespace zn {

int runGame(const Options& o) {
    logging::setQuiet(!o.verbose && std::getenv("ZN_QUIET") != nullptr);
    ScriptParse script;
    if (!o.script.empty()) {
        script = parseScriptFile(o.script);
        if (!script.error.empty()) {
            std::fprintf(stderr, "%s\n", script.error.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    logging::openFile(o.dataDir);

    EngineConfig cfg;
    cfg.contentDir = o.contentDir;
    cfg.dataDir = o.dataDir;
    cfg.headless = o.headless;
    cfg.seed = o.seed;
    Engine engine(cfg);
    // The calendar clock starts with the run: the device clock, or the --clock instant.
    wallclock::reset();
    if (!o.clock.empty()) wallclock::startAt(*wallclock::parseIso8601(o.clock));
    if (!addPlatformSystems(engine, o)) return 3;
    // What happened to the saved progress at start (restored, read-only ...) is told to the player.
    if (const Prefs* store = engine.system<Prefs>(); store && !store->notice().empty()) showToast(store->notice(), 6.0f);
    if (!script.commands.empty() || !o.script.empty())
        engine.addSystem(std::make_unique<ScriptRunner>(std::move(script.commands), o.dataDir));

    SceneManager& sm = engine.scenes();
    sm.scanBuildList(o.contentDir + "/scenes");
    // A person playing sees a broken scene file named on screen, not just in the log.
    // Tests and headless runs refuse a scene that leaves a required reference empty; a
    // person playing gets the scene with a warning per field and the list in the overlay.
    setMissingRequiredPolicy(o.headless ? MissingRequired::Fail : MissingRequired::Warn);
    if (!o.headless) sm.onLoadFailed = [](const std::string& error) { showToast("Scene failed to load: " + error, 8.0f); };
    std::string error;
    // With no flags the game starts where a new player starts: the splash (build index 0).
    const int start = o.scene.value_or(o.sceneFile.empty() ? 0 : 2);
    const bool loaded = o.sceneFile.empty() ? sm.loadNow(start, &error) : sm.loadFileNow(o.sceneFile, start, &error);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    if (!o.sceneFile.empty()) sm.setBuildEntry(start, o.sceneFile);
    if (o.bot) {
        // Started in a level, the bot plays that level; started in the splash or the menu,
        // it plays a new player's road from there (the front-end demo).
        Object* bot = sm.active()->createObject("Bot");
        if (!bot->addComponent(scenemap::isLevelScene(start) ? "LevelBot" : "DemoBot")) {
            std::fprintf(stderr, "no bot in this build\n");
            return 2;
        }
    }

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const float headlessDt = 1.0f / float(o.fps);
    while (!engine.quitRequested()) {
        float dt = headlessDt;
        if (!o.headless) {
            const auto now = clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        engine.frame(dt);
        if (o.seconds && engine.time().unscaledTime >= *o.seconds - 1e-9) {
            engine.requestQuit(o.bot ? 1 : 0, o.bot ? "the bot ran out of time" : "");
        }
    }
    engine.applicationQuit();
    if (o.audioLevels) logInfo(AudioDevice::get().levelReport(engine.time().unscaledTime));
    const int code = engine.exitCode();
    logging::flush();
    return code;
}

int runPrefsCommand(const Options& o) {
    logging::setQuiet(true);
    Prefs store(o.dataDir);
    const auto& a = o.prefsArgs;
    const std::string verb = a.empty() ? "" : a[0];
    auto usage = [] {
        std::fprintf(stderr, "usage: zanter prefs list | get KEY | set KEY VALUE [--text] | delete KEY | clear\n");
        return 2;
    };
    if (!store.notice().empty()) std::fprintf(stderr, "zanter prefs: %s\n", store.notice().c_str());
    auto shown = [](const Prefs::Entry& e) {
        if (!e.damage.empty()) return "(damaged: " + e.damage + ")";
        return e.isText ? "\"" + e.text + "\"" : std::to_string(e.intValue);
    };
    if (verb == "list" && a.size() == 1) {
        for (auto& e : store.all()) std::cout << e.key << " = " << shown(e) << "\n";
        return 0;
    }
    if (verb == "get" && a.size() == 2) {
        auto e = store.entry(a[1]);
        if (!e) return 1;
        std::cout << (e->damage.empty() && e->isText ? e->text : shown(*e)) << "\n";
        return e->damage.empty() ? 0 : 1;
    }
    // A write is reported done only when it reached the file.
    auto written = [&](bool ok) {
        if (ok && store.savesToDisk()) return 0;
        std::fprintf(stderr, "zanter prefs %s: not saved%s\n", verb.c_str(),
                     store.readOnly() ? " (the store is read-only)" : ok ? " (the store is kept in memory this run)" : "");
        return 1;
    };
    if (verb == "set" && a.size() == 3) {
        if (o.prefsText) return written(store.SetString(a[1], a[2]));
        size_t used = 0;
        long long v = 0;
        try {
            v = std::stoll(a[2], &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != a[2].size() || v < INT32_MIN || v > INT32_MAX) {
            std::fprintf(stderr, "zanter prefs set: %s is not a 32-bit integer (use --text for text)\n", a[2].c_str());
            return 2;
        }
        return written(store.SetInt(a[1], int(v)));
    }
    if (verb == "delete" && a.size() == 2) return written(store.DeleteKey(a[1]));
    if (verb == "clear" && a.size() == 1) return written(store.DeleteAll());
    return usage();
}

int runNotificationsCommand(const Options& o) {
    logging::setQuiet(true);
    std::vector<notify::Scheduled> list;
    std::vector<notify::Channel> channels;
    std::string error;
    if (!notify::readSchedule(o.dataDir, list, channels, error)) {
        std::fprintf(stderr, "zanter notifications: %s\n", error.c_str());
        return 1;
    }
    for (const notify::Channel& c : channels)
        std::cout << "channel " << c.id << ": " << c.name << " (" << c.description << "), importance "
                  << int(c.importance) << "\n";
    if (list.empty()) std::cout << "no notifications scheduled\n";
    for (const notify::Scheduled& s : list) {
        std::cout << s.id << "  " << notify::localTimeText(s.notification.fireTime) << "  ";
        if (s.notification.repeatInterval > 0) std::cout << "every " << s.notification.repeatInterval << " s";
        else std::cout << "once";
        std::cout << "  " << s.channel << "  \"" << s.notification.title << "\": \"" << s.notification.text << "\"\n";
    }
    return 0;
}

}  // namespace zn
