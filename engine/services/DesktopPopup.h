#pragma once
// A notification on the desktop through its notification daemon: runs `notify-send` found
// on PATH directly (no shell) with fixed options, the title and the text as its own
// arguments after "--", so no text can become an option or a command.
#include <string>

namespace zn::notify {

// The notify-send program on PATH, or "" when the desktop has none.
std::string findNotifySend();
// Starts notify-send and returns without waiting; false when there is none or it cannot
// start. Finished ones are reaped at the next call.
bool showDesktopPopup(const std::string& title, const std::string& text);

}  // namespace zn::notify
