#pragma once
// Device and application services the game asks for: opening a link in the browser or the
// store app. Headless runs only log the request, so tests can see it without a browser.
#include <string>

namespace zn::device {

// Opens http(s) and market links; anything else is refused (logged) so a damaged
// setting cannot start another program. Returns whether the platform took the link.
bool openUrl(const std::string& url);

}  // namespace zn::device
