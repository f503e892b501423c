#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zn::logging {
namespace {

struct State {
    std::shared_ptr<spdlog::logger> file;
    bool quiet = std::getenv("ZN_QUIET") != nullptr;
    std::string* capture = nullptr;
};
State& state() {
    static State s;
    return s;
}

const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "info";
}

spdlog::level::level_enum spdlogLevel(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void write(LogLevel level, std::string_view line) {
    State& s = state();
    if (s.capture) {
        s.capture->append(line);
        s.capture->push_back('\n');
    }
    // Logged at its own level so that warnings and errors are flushed at once: a crash or
    // a kill right after them still leaves them in the file.
    if (s.file) s.file->log(spdlogLevel(level), "[{}] {}", levelName(level), line);
    if (level == LogLevel::Debug) return;
    if (s.quiet && level < LogLevel::Warn) return;
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(line.size()), line.data());
}

void openFile(const std::string& dataDir) {
    State& s = state();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    try {
        if (s.file) spdlog::drop("zanter");
        // The previous run's log is kept beside this one: it is the one that tells why a
        // run crashed.
        const std::string path = dataDir + "/log.txt";
        if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, dataDir + "/log.1.txt", ec);
        s.file = spdlog::basic_logger_mt("zanter", path, true);
        s.file->set_pattern("%H:%M:%S.%e %v");
        s.file->set_level(spdlog::level::trace);
        s.file->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[warn] cannot open log file in %s: %s\n", dataDir.c_str(), e.what());
        s.file.reset();
    }
}

void flush() {
    if (state().file) state().file->flush();
}

void setQuiet(bool quiet) { state().quiet = quiet; }
void setCapture(std::string* capture) { state().capture = capture; }

}  // namespace zn::logging
