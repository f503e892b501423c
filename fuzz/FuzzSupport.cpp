/*
 * Builds, on the first call, one headless engine over a scratch content folder and hands later
 * calls the same folder path. The engine, the path and the log capture buffer are function-local
 * statics, so they outlive the call that made them. A fuzz target calls setUp before anything that
 * needs the engine, then turns its raw bytes into a string and may write them under the returned
 * folder.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"

namespace zn::fuzz {
namespace fs = std::filesystem;

const std::string& setUp() {
    static std::string content;
    static std::unique_ptr<Engine> engine;
    if (engine) return content;
    // Errors are what the fuzzer feeds in: keep the log out of its output.
    logging::setQuiet(true);
    static std::string sink;
    logging::setCapture(&sink);
    // The process id in the name keeps fuzzers running side by side out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("zn-fuzz-" + std::to_string(::getpid()));
    content = (root / "content").string();
    fs::create_directories(root / "content" / "templates");
    fs::create_directories(root / "data");
    const fs::path real = ZN_SOURCE_DIR "/content";
    // Templates are linked one by one inside a real scratch folder, so a new file put there stays
    // out of the source tree. The folders below are linked whole, so a write into them would land
    // in the source content.
    for (auto& e : fs::directory_iterator(real / "templates"))
        fs::create_symlink(e.path(), root / "content" / "templates" / e.path().filename());
    for (const char* dir : {"animators", "sprites", "scenes"})
        if (fs::exists(real / dir)) fs::create_directory_symlink(real / dir, root / "content" / dir);
    // Copied, not linked: a target overwrites this file, and writing through a link would change
    // the real settings.
    fs::copy_file(real / "settings.json", root / "content" / "settings.json", fs::copy_options::overwrite_existing);
    EngineConfig cfg;
    cfg.contentDir = content;
    cfg.dataDir = (root / "data").string();
    cfg.headless = true;
    engine = std::make_unique<Engine>(cfg);
    engine->addSystem(std::make_unique<Prefs>(""));
    engine->addSystem(std::make_unique<Input>());
    return content;
}

// The explicit size keeps zero bytes inside the input, where a plain C string would stop at the
// first one.
std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The temporary stream closes at the end of the statement, so the bytes are flushed before the
// caller reads the file back.
void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace zn::fuzz
