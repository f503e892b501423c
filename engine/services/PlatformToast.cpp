/*
 * Records each toast request, then passes the text to the log and the UI toast.
 */
#include "engine/services/PlatformToast.h"

#include "engine/core/Log.h"
#include "engine/ui/Toast.h"

namespace zn::services {

namespace {
std::string gLast;
int gCount = 0;
}  // namespace

void showPlatformToast(const std::string& text) {
    gLast = text;
    ++gCount;
    logInfo("toast: ", text);
    showToast(text);
}

// Refers to the live string, so the next toast changes it.
const std::string& lastToast() { return gLast; }
int toastCount() { return gCount; }

}  // namespace zn::services
