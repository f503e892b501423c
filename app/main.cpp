/*
 * Parses the command line into one set of options, then runs the first command asked for, or else
 * the game, and returns its result as the exit code.
 */
#include <cstdio>

#include "app/App.h"
#include "app/FormatContent.h"

int main(int argc, char** argv) {
    zn::Options options;
    const zn::ParseResult parsed = zn::parseOptions(argc, argv, options);
    if (parsed.exit) {
        std::fprintf(parsed.ok ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    if (options.prefsCommand) return zn::runPrefsCommand(options);
    if (options.notificationsCommand) return zn::runNotificationsCommand(options);
    if (options.formatCommand) return zn::runFormatContent(options);
    return zn::runGame(options);
}
