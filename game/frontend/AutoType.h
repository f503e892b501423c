#pragma once
// A typewriter text: clears its Text and types `story` into it one character every
// 0.03 s of real time, so it keeps typing while the game is paused. Others start
// PlayText by name with a text of their own (briefing panels, loading screens).
#include <string>

#include "engine/core/TypeRegistry.h"

namespace zn {

class Text;

class AutoType : public Component {
public:
    static void describe(Type<AutoType>& t);

    static constexpr float kSecondsPerCharacter = 0.03f;

    Text* txt = nullptr;  // the Text on this object, taken at start
    std::string story;

    void Start() override;
    Sequence PlayText(std::string text);
};

}  // namespace zn
