#pragma once
// The one layout of every JSON file under content/: scenes, templates, animators, settings.
// Hand edits drift; `zanter format-content` puts a file back in this shape and CI checks it.
//
// - Two-space indents; a value that fits on its line (at most kLineWidth characters, its key
//   and indent included) is written on one line: short arrays, vectors, small components.
// - The keys that say what an object is come first, in one order (id, template, type, name,
//   tag, layer, active, position, rotation, scale); the rest keep the designer's order, and an
//   object's "components" and "children" come last.
// - An enumeration field written as a number is written by its name.
#include <string>

namespace zn {

constexpr int kLineWidth = 100;

// The formatted text of one content file; throws std::runtime_error on bad JSON.
std::string formatContent(const std::string& text);

}  // namespace zn
