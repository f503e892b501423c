// settings.json: any bytes give settings or the built-in defaults with a logged error, and
// everything that reads settings copes with what it finds.
#include "engine/data/Settings.h"
#include "engine/services/AdSettings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& content = zn::fuzz::setUp();
    zn::fuzz::put(content + "/settings.json", zn::fuzz::text(data, size));
    zn::reloadSettings();
    zn::ads::readAdSettings(zn::setting("ads"));
    zn::settingText("links.store", "");
    zn::settingNumber("ads.latency", 0);
    return 0;
}
