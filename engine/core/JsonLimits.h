#pragma once
// Limits every JSON text the game reads is held to before a parser sees it: nesting no
// deeper than kMaxJsonDepth (so nothing that walks the parsed tree can run out of stack)
// and no number beyond the range of a double (1e999). No JSON library here: the engine's
// readers (engine/data's parseJson, the animation files) call it first.
#include <string>

namespace zn {

inline constexpr int kMaxJsonDepth = 128;

// Throws std::runtime_error "bad JSON at line L, column C: why" when a limit is passed.
void checkJsonLimits(const std::string& text);

}  // namespace zn
