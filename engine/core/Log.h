#pragma once
// The engine log: plain lines to log.txt in the data folder and to stderr.
// Game code logs the diagnostic texts it owns through here, unchanged.
#include <sstream>
#include <string>
#include <string_view>

namespace zn {

enum class LogLevel { Debug, Info, Warn, Error };

namespace logging {
void write(LogLevel level, std::string_view line);
// Opens DIR/log.txt (the previous run's log becomes log.1.txt); before this (and in unit
// tests) lines go to stderr only. Warnings and errors reach the file at once.
void openFile(const std::string& dataDir);
void flush();
// Quiet mode keeps stderr to warnings and errors (tests set it by the ZN_QUIET variable).
void setQuiet(bool quiet);
// Tests may capture lines to check what was logged.
void setCapture(std::string* capture);
}  // namespace logging

template <class... A>
std::string str(const A&... a) {
    std::ostringstream s;
    (s << ... << a);
    return s.str();
}

template <class... A> void logDebug(const A&... a) { logging::write(LogLevel::Debug, str(a...)); }
template <class... A> void logInfo(const A&... a) { logging::write(LogLevel::Info, str(a...)); }
template <class... A> void logWarn(const A&... a) { logging::write(LogLevel::Warn, str(a...)); }
template <class... A> void logError(const A&... a) { logging::write(LogLevel::Error, str(a...)); }

}  // namespace zn
