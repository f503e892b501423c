#include "game/frontend/AutoType.h"

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace zn {

void AutoType::describe(Type<AutoType>& t) {
    t.field("txt", &AutoType::txt)
        .field("story", &AutoType::story)
        .op("PlayText", &AutoType::PlayText)
        .check("txt", [](const AutoType& a) {
            return a.object().getComponent<Text>() ? "" : "a typewriter types into a Text on its own object";
        });
}
ZN_COMPONENT(AutoType)

void AutoType::Start() {
    txt = object().getComponent<Text>();
    if (txt) txt->text.clear();
    startSequence(PlayText(story), "PlayText");
}

namespace {
// Byte offsets where each UTF-8 character of `s` ends: a letter appears whole, never half.
std::vector<size_t> characterEnds(const std::string& s) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = (unsigned char)s[i];
        const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        i = std::min(i + n, s.size());
        ends.push_back(i);
    }
    return ends;
}
}  // namespace

// Character k appears kSecondsPerCharacter * k after the start, by the real clock rather
// than by frames, so a text of n characters is complete after n * 0.03 s at any frame rate.
Sequence AutoType::PlayText(std::string text) {
    if (!txt) txt = object().getComponent<Text>();
    if (!txt) co_return;
    txt->text.clear();
    const std::vector<size_t> ends = characterEnds(text);
    const double start = time().unscaledTime;
    size_t shown = 0;
    while (shown < ends.size()) {
        const double elapsed = time().unscaledTime - start;
        const size_t due = std::min(ends.size(), size_t(std::floor(elapsed / kSecondsPerCharacter + 1e-6)) + 1);
        if (due > shown) {
            shown = due;
            txt->text.assign(text, 0, ends[shown - 1]);
        }
        co_await nextFrame();
    }
}

}  // namespace zn
