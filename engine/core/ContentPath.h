#pragma once
// Where content files live: the running engine's content folder, or the source tree's
// content/ when there is no engine (tools, unit tests).
#include <string>

namespace zn {
std::string contentPath(const std::string& relative);
}
