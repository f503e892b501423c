// Script files for the headless runner: any bytes give commands or "script line N: why".
#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zn::fuzz::setUp();
    zn::parseScript(zn::fuzz::text(data, size));
    return 0;
}
