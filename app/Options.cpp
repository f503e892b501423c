/*
 * Turns the command line into an Options, using CLI11 for the flags, the subcommands and the
 * checks on their values. parseOptions first binds flags to fields, then parses, then fills in
 * what depends on the outcome: which subcommand ran, the values whose absence matters, and folders
 * left empty. Help and bad input come back in a ParseResult with exit set, so nothing here prints
 * or ends the process.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#include "engine/services/WallClock.h"

namespace zn {

// A variable that is set but empty counts as unset; otherwise an empty HOME would give
// /.local/share/zanter at the root.
std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zanter";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zanter";
    return "./zanter-data";
}

ParseResult parseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Zanter: a third-person action game in a night city"};
    app.set_help_all_flag("--help-all");
    // -1 means the flag was not given. The checks below accept scenes from 0 and seconds above 0,
    // so no typed value can be mistaken for it, and the optionals in Options stay empty.
    int scene = -1;
    double seconds = -1;
    app.add_flag("--headless", o.headless, "no window, no sound, fixed frame time, deterministic");
    CLI::Option* offscreen =
        app.add_flag("--offscreen", o.offscreen, "like --headless, but rendered offscreen so screenshots work");
    app.add_flag("--shots-only", o.drawOnlyScreenshots,
                 "with --offscreen: draw only the frames a screenshot saves (the game plays the same, far quicker)")
        ->needs(offscreen);
    app.add_option("--scene", scene, "start at this build index (0 splash, 1 menu, 2..11 levels 1..10)")
        ->check(CLI::Range(0, 999));
    app.add_option("--scene-file", o.sceneFile, "play this scene file (as --scene N, default 2)")
        ->check(CLI::ExistingFile);
    app.add_option("--fps", o.fps, "headless frames per second of real time")->check(CLI::Range(1, 1000));
    app.add_option("--seconds", seconds, "stop after this many seconds of real time")->check(CLI::PositiveNumber);
    app.add_option("--data-dir", o.dataDir, "preferences, logs, analytics, ads and dumps (default: "
                                            "$XDG_DATA_HOME/zanter or ~/.local/share/zanter)");
    app.add_option("--seed", o.seed, "seed of every random draw");
    app.add_option("--script", o.script, "JSON Lines of timed commands")->check(CLI::ExistingFile);
    app.add_flag("--bot", o.bot, "a bot plays: the level it starts in, or from the splash or menu a new player's "
                                "road to level 1 and back; exit 0 on success, 1 on failure");
    app.add_option("--ads", o.ads, "ad fill of the local ad network")->check(CLI::IsMember({"fill", "nofill", "flaky"}));
    app.add_option("--clock", o.clock, "start the calendar clock at this UTC time (2026-12-25T10:00:00Z)")
        ->check([](const std::string& v) {
            // CLI11 reads an empty text from a check as acceptance and other text as the error.
            // runGame dereferences the parsed time without testing it, so it relies on this check.
            return wallclock::parseIso8601(v) ? std::string() : "not an ISO 8601 date-time: " + v;
        });
    app.add_option("--content", o.contentDir, "content folder (scenes, templates, settings)");
    app.add_flag("-v,--verbose", o.verbose, "log info lines to stderr too");
    bool online = false, offline = false;
    auto* onlineFlag = app.add_flag("--online", online, "report the internet as reachable (no real check)");
    app.add_flag("--offline", offline, "report the internet as not reachable (no real check)")->excludes(onlineFlag);

    CLI::App* prefs = app.add_subcommand("prefs", "read and edit the preferences store");
    prefs->add_option("args", o.prefsArgs, "list | get KEY | set KEY VALUE | delete KEY | clear")->required();
    prefs->add_flag("--text", o.prefsText, "with set: store VALUE as text");
    // Writes to the same o.dataDir as the main flag, so the folder can also be given after the
    // subcommand's name.
    prefs->add_option("--data-dir", o.dataDir, "the data folder");

    CLI::App* notifications = app.add_subcommand("notifications", "list the scheduled local notifications");
    notifications->add_option("--data-dir", o.dataDir, "the data folder");
    CLI::App* format = app.add_subcommand("format-content", "put content JSON files in their one layout");
    format->add_flag("--check", o.formatCheck, "change nothing; exit 1 naming the files out of shape");
    format->add_option("files", o.formatFiles, "these files only (default: every .json under --content)")
        ->check(CLI::ExistingFile);
    format->add_option("--content", o.contentDir, "content folder");

    ParseResult r;
    // Both help exceptions derive from ParseError in CLI11, so their handlers must come first;
    // placed after it, a request for help would end as a bad flag with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        r.exit = true;
        r.message = app.help();
        return r;
    } catch (const CLI::CallForAllHelp&) {
        r.exit = true;
        r.message = app.help("", CLI::AppFormatMode::All);
        return r;
    } catch (const CLI::ParseError& e) {
        r.ok = false;
        r.exit = true;
        r.exitCode = 2;
        r.message = e.what();
        return r;
    }
    o.prefsCommand = prefs->parsed();
    o.notificationsCommand = notifications->parsed();
    // With neither flag o.online stays empty and nothing is forced. With --offline alone, online
    // is still false, so the optional holds false.
    if (online || offline) o.online = online;
    o.formatCommand = format->parsed();
    // runGame picks the fixed frame time by headless alone, so --offscreen has to set it too.
    if (o.offscreen) o.headless = true;
    if (scene >= 0) o.scene = scene;
    if (seconds > 0) o.seconds = seconds;
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    // ZN_SOURCE_DIR is joined to the literal at compile time, so this default is fixed in the
    // build.
    if (o.contentDir.empty()) o.contentDir = ZN_SOURCE_DIR "/content";
    return r;
}

}  // namespace zn
