#include "game/world/CaptureScreen.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "game/level/PrefsKeys.h"

namespace zn {

void CaptureScreen::describe(Type<CaptureScreen>& t) {
    t.field("num", &CaptureScreen::num).op("Capture", &CaptureScreen::Capture);
}
ZN_COMPONENT(CaptureScreen)

std::string CaptureScreen::fileName(int number) { return "Screenshot" + std::to_string(number) + ".png"; }

std::string CaptureScreen::folder() {
    const EngineConfig& config = Engine::current().config();
    if (config.headless) return config.dataDir;
    namespace fs = std::filesystem;
    fs::path dir;
    // Only an absolute pictures folder counts: a relative one would land wherever the
    // game happened to be started.
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x && fs::path(x).is_absolute()) dir = fs::path(x) / "zanter";
    else if (const char* h = std::getenv("HOME"); h && *h && fs::path(h).is_absolute()) dir = fs::path(h) / "Pictures" / "zanter";
    std::error_code ec;
    if (dir.empty() || (!fs::create_directories(dir, ec) && ec)) {
        logWarn("screenshots: no pictures folder", dir.empty() ? "" : " (" + dir.string() + ": " + ec.message() + ")",
                "; writing to the data folder");
        return config.dataDir;
    }
    return dir.string();
}

void CaptureScreen::Start() { num = keys::readChecked(keys::Screenshot); }

void CaptureScreen::Update() {
    if (input().getKeyDown("K")) Capture();
}

bool CaptureScreen::Capture() {
    const std::string path = folder() + "/" + fileName(num);
    // A run that draws nothing writes no file, so the number stays free for the next.
    if (!requestScreenshot(path, kSuperSize)) return false;
    logInfo("screenshot ", path);
    if (num < INT_MAX) ++num;
    keys::write(keys::Screenshot, num);
    return true;
}

}  // namespace zn
