#pragma once
// Local notifications on a desktop. Channels and the schedule live in
// notifications.sqlite3 in the data folder (apart from the preferences store), so a later
// start sees what an earlier one scheduled. A desktop has no service that fires them while
// the game is closed: occurrences that fell due meanwhile are skipped at start (a repeating
// one moves on to its next time). One that falls due while the game runs shows as the
// in-game toast and, in a windowed run where the desktop has a notification daemon, as a
// desktop notification (notify-send).
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Notifications.h"

struct sqlite3;

namespace zn::notify {

class DesktopNotifications : public NotificationService {
public:
    struct Options {
        std::string dataDir;                // empty: kept in memory
        std::function<int64_t()> clock;     // empty: the calendar clock (WallClock.h)
        bool desktopPopups = false;         // also ask the desktop's notification daemon
    };
    explicit DesktopNotifications(Options options);
    ~DesktopNotifications() override;
    const char* systemName() const override { return "DesktopNotifications"; }
    void endFrame() override { deliverDue(); }

    void registerChannel(const Channel& channel) override;
    int schedule(const Notification& notification, const std::string& channelId) override;
    void cancelAll() override;
    std::vector<Scheduled> scheduled() const override { return scheduled_; }
    std::vector<Channel> channels() const override { return channels_; }
    int64_t now() const override;

    // Shows what is due now and moves repeating ones on (or drops one-shots).
    void deliverDue();
    int deliveredCount() const { return delivered_; }
    const std::string& path() const { return path_; }
    const std::string& movedAside() const { return movedAside_; }

private:
    bool open(const std::string& path);
    void load();
    void skipMissed();
    void exec(const std::string& sql);
    void saveFireTime(const Scheduled& s);
    void remove(int id);
    void show(const Scheduled& s);

    Options options_;
    std::string path_, movedAside_;
    sqlite3* db_ = nullptr;
    std::vector<Channel> channels_;
    std::vector<Scheduled> scheduled_;
    int delivered_ = 0;
};

// Reads the schedule of a data folder without running the game (`zanter notifications`);
// false with `error` set when there is no readable schedule file.
bool readSchedule(const std::string& dataDir, std::vector<Scheduled>& out, std::vector<Channel>& channels,
                  std::string& error);

}  // namespace zn::notify
