#pragma once
// A bot step: a briefing panel that a trigger zone opened is read the way a player reads it,
// one page per "Next" tap with a pause to read, then closed with its close button.
#include <string>

namespace zn {

class BotHands;
class Object;
class PointPanelZone;

class ReadBriefing {
public:
    double secondsPerPage = 0.8;  // real seconds between taps
    std::string closeButton = "Close";

    // One frame: true while a briefing panel is open (and this step pages or closes it).
    bool step(BotHands& hands);
    // The zone whose panel is open now, if any.
    static PointPanelZone* open();
    // A briefing zone that retires once read and is still waiting for the player, if any.
    static Object* unreadZone();
    // Briefings read (closed) so far.
    int read() const { return read_; }
    // Real seconds the open panel has been shown (0 when none is open).
    double openFor() const;

private:
    int read_ = 0;
    bool wasOpen_ = false;
    double openedAt_ = 0;
};

}  // namespace zn
