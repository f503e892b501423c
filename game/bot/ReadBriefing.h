#pragma once
// The bot's way through a briefing's point panel, as a player reads it: it walks onto the
// briefing's marker when asked, lets each page stay up for a moment (the first one saved as a
// screenshot when a file is named), taps "Next" while it shows, then the panel's close
// button, which gives the game back.
#include <string>
#include <vector>

namespace zn {

class BotHands;
class PointPanelZone;

class ReadBriefing {
public:
    double secondsPerPage = 1.2;  // real time: an open briefing freezes the game
    std::string screenshot;       // where the first page is saved; empty for none

    // One frame of reading; true while a briefing panel is open.
    bool play(BotHands& hands);
    // Walks towards the nearest briefing zone not read yet; false when there is none.
    bool seek(BotHands& hands);
    // True once a briefing has been opened and closed again.
    bool done() const { return !read_.empty() && pageSince_ < 0; }

private:
    std::vector<const PointPanelZone*> read_;
    double pageSince_ = -1;
    bool shot_ = false;
};

}  // namespace zn
