#pragma once
// Keeps one reminder scheduled with the platform's local notifications: it fires one day
// after the player last left or came back to the game, then every 24 hours. Every pause
// and every resume cancels what is scheduled and schedules it afresh, so a player who
// opens the game daily never sees it. One instance lives for the whole run (kept across
// scene loads); a copy in a later scene removes itself without scheduling anything.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class LOcalNotification : public Component {
public:
    static LOcalNotification* instanceNotification;

    std::string title = "notification title";
    std::string content = "notification content";
    std::string smallIcon = "icon_0";
    std::string largeIcon = "icon_1";

    static void describe(Type<LOcalNotification>& t);
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Cancel all, register the channel, schedule the reminder (op "Schedule").
    void Schedule();

private:
    bool duplicate_ = false;
};

}  // namespace zn
