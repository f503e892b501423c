#pragma once
// content/settings.json: the values the game calls settings (store and privacy addresses,
// ad network latency and fill, extra layers ...). Looked up by dotted path: "links.store".
#include <string>

#include "engine/core/Value.h"

namespace zn {

// Reads the settings file of the content folder once; a broken file logs and gives {}.
const Value& settings();
const Value* setting(const std::string& dottedPath);
std::string settingText(const std::string& dottedPath, const std::string& fallback);
double settingNumber(const std::string& dottedPath, double fallback);
void reloadSettings();

}  // namespace zn
