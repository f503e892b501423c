#pragma once
// The platform's short toast message. It always goes to the log ("toast: TEXT") so that
// headless runs show it too, and is drawn by the UI toolkit's toast.
#include <string>

namespace zn::services {

void showPlatformToast(const std::string& text);
// The last text shown and how many toasts were asked for this run (for tests and tools).
const std::string& lastToast();
int toastCount();

}  // namespace zn::services
