#pragma once
// A bot step: reads a shown briefing panel the way a player does. It gives each page time
// to type out, taps "Next" through the pages and "Close" on the last one (which resumes the
// game), and can take a screenshot of the first page.
#include <string>

namespace zn {

class BotHands;
class Object;

class ReadBriefing {
public:
    double secondsPerPage = 1.2;  // real seconds: the game stands still under the panel
    std::string screenshot;       // taken once, at the first page; empty for none

    // True while a briefing panel is shown: this frame belongs to the briefing.
    bool play(BotHands& hands);
    // True once a briefing has been shown and closed.
    bool done() const { return closed_; }

private:
    static Object* shownPanel();
    double pageShown_ = -1;
    bool shot_ = false, open_ = false, closed_ = false;
};

}  // namespace zn
