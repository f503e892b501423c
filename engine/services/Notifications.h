#pragma once
// The platform's local notifications: channels, notifications scheduled for a time with an
// optional repeat, cancel all. The game talks only to NotificationService; the desktop
// build uses DesktopNotifications (DesktopNotifications.h) and a phone build plugs in its
// platform's own service behind the same interface.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace zn::notify {

// Importance levels as the platforms number them.
enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct Channel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTime = 0;        // seconds since 1970-01-01 UTC
    int64_t repeatInterval = 0;  // seconds; 0: fires once
};

struct Scheduled {
    int id = 0;
    std::string channel;
    Notification notification;
};

class NotificationService : public System {
public:
    // Registering an identifier again updates that channel.
    virtual void registerChannel(const Channel& channel) = 0;
    // Schedules on a registered channel; the new id, or 0 (logged) when the channel is unknown.
    virtual int schedule(const Notification& notification, const std::string& channelId) = 0;
    // Removes every notification this application has scheduled or shown.
    virtual void cancelAll() = 0;
    virtual std::vector<Scheduled> scheduled() const = 0;
    virtual std::vector<Channel> channels() const = 0;
    // The device's clock, seconds since 1970 UTC: what fire times are measured against.
    virtual int64_t now() const = 0;
};

// The running engine's service, or nullptr.
NotificationService* service();

// The same local clock time one calendar day later (23 or 25 hours across a daylight
// saving change), as the platforms' "now plus one day" means it.
int64_t sameLocalTimeNextDay(int64_t secondsUtc);
// "2026-12-25 10:00:00" in local time, for logs and listings.
std::string localTimeText(int64_t secondsUtc);

}  // namespace zn::notify
