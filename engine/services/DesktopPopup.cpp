/*
 * Finds notify-send by walking PATH and starts it with the title and text as separate arguments,
 * without waiting for it to end. The pids of started children sit in one process-wide list, which
 * the next popup sweeps before it starts its own.
 */
#include "engine/services/DesktopPopup.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace zn::notify {

namespace {
std::vector<pid_t>& children() {
    static std::vector<pid_t> c;
    return c;
}

// With WNOHANG a 0 means the child still runs, so its entry stays; a pid or an error drops it. The
// index moves on only past kept entries, since erase shifts the next one into place.
void reapFinished() {
    auto& c = children();
    for (size_t i = 0; i < c.size();) {
        int status = 0;
        if (waitpid(c[i], &status, WNOHANG) == 0) { ++i; continue; }
        c.erase(c.begin() + long(i));
    }
}
}  // namespace

std::string findNotifySend() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        // After the last colon find gives npos, which min turns into the string's end.
        // "/bin:/usr/bin" (13 characters) yields 0 to 4 and 5 to 13, then start is 14 and the loop
        // ends.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry means the working directory: never run a program from there.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + "/notify-send";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool showDesktopPopup(const std::string& title, const std::string& text) {
    reapFinished();
    const std::string program = findNotifySend();
    if (program.empty()) return false;
    // posix_spawn takes non-const strings: give it copies.
    std::string prog = program, app = "--app-name=Zanter", separator = "--", t = title, b = text;
    std::vector<char*> argv{prog.data(), app.data(), separator.data(), t.data(), b.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        logWarn("desktop notification: cannot start ", program);
        return false;
    }
    // Without this entry nothing would wait for the child, and it would stay a zombie after
    // finishing.
    children().push_back(pid);
    return true;
}

}  // namespace zn::notify
