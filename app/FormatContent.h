#pragma once
// `zanter format-content [--check] [FILE...]`: puts content files in their one layout.
#include "app/Options.h"

namespace zn {

// Formats every JSON file under the content folder (or the given files) in place; with
// --check it writes nothing and exits 1 naming each file that is out of shape.
int runFormatContent(const Options& o);

}  // namespace zn
