/*
 * Keeps channels and scheduled notifications in an SQLite database and shows the ones that fall
 * due. The constructor opens the store, loads both tables and deals with what was missed; from
 * then on deliverDue() works from the lists in memory and writes its changes back. channels_ and
 * scheduled_ mirror the tables, so code that changes one side has to change the other.
 * readSchedule() reads the same file on its own connection, without an instance.
 */
#include "engine/services/DesktopNotifications.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/DesktopPopup.h"
#include "engine/services/PlatformToast.h"
#include "engine/services/WallClock.h"

namespace zn::notify {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "notifications.sqlite3";
// IF NOT EXISTS lets this run at every open. AUTOINCREMENT starts at 1 and does not hand out the
// id of a deleted row again, so an old id cannot come to mean a newer notification, and 0 stays
// free as the failure value of schedule().
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS channels (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
    "description TEXT NOT NULL, importance INTEGER NOT NULL, bypass_dnd INTEGER NOT NULL, "
    "badge INTEGER NOT NULL, lights INTEGER NOT NULL, vibration INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, "
    "fire_time INTEGER NOT NULL, repeat_interval INTEGER NOT NULL);";

// A prepared statement that finalises itself; bind by position from 1.
class Statement {
public:
    // A null database or a failed prepare leaves st_ null. step() and run() then return false, so
    // callers see the failure there or through operator bool.
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) {
            logWarn("notifications store: ", sqlite3_errmsg(db), " in ", sql);
            st_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(st_); }
    explicit operator bool() const { return st_ != nullptr; }
    Statement& bind(int i, const std::string& s) {
        // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string may be a
        // temporary.
        sqlite3_bind_text(st_, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // step() is for queries and is true while there is a row to read; run() is for statements that
    // return no rows and is true once they have completed.
    bool step() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
    bool run() { return st_ && sqlite3_step(st_) == SQLITE_DONE; }
    int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
    std::string text(int col) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return t ? t : "";
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// Reads both tables; false when they cannot be read (not our file, or damaged).
bool loadRows(sqlite3* db, std::vector<Channel>& channels, std::vector<Scheduled>& scheduled) {
    channels.clear();
    scheduled.clear();
    // Both queries are prepared before a row is read, so a missing table or column fails the load
    // with both lists still empty. The column order here fixes the indexes used below.
    Statement c(db, "SELECT id, name, description, importance, bypass_dnd, badge, lights, vibration FROM channels ORDER BY id");
    Statement n(db, "SELECT id, channel, title, text, small_icon, large_icon, fire_time, repeat_interval "
                    "FROM notifications ORDER BY fire_time, id");
    if (!c || !n) return false;
    while (c.step()) {
        Channel ch;
        ch.id = c.text(0);
        ch.name = c.text(1);
        ch.description = c.text(2);
        // Brings a stored number into 0 to 4 before the cast: 9 becomes 4 and -1 becomes 0.
        ch.importance = Importance(std::clamp<int64_t>(c.integer(3), 0, 4));
        ch.canBypassDnd = c.integer(4) != 0;
        ch.canShowBadge = c.integer(5) != 0;
        ch.enableLights = c.integer(6) != 0;
        ch.enableVibration = c.integer(7) != 0;
        channels.push_back(ch);
    }
    while (n.step()) {
        Scheduled s;
        s.id = int(n.integer(0));
        s.channel = n.text(1);
        s.notification = {n.text(2), n.text(3), n.text(4), n.text(5), n.integer(6), std::max<int64_t>(0, n.integer(7))};
        scheduled.push_back(s);
    }
    return true;
}

// The device's calendar clock (a test's --clock instant where one is set).
int64_t calendarSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(wallclock::now().time_since_epoch()).count();
}

}  // namespace

DesktopNotifications::DesktopNotifications(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        // A new in-memory store has no rows, so there is nothing missed to skip. It disappears
        // when the connection closes.
        open(":memory:");
        return;
    }
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    path_ = (fs::path(options_.dataDir) / kFile).string();
    if (!open(path_)) {
        // Not readable as ours: keep it for inspection and start an empty schedule.
        sqlite3_close(db_);
        db_ = nullptr;
        // Takes the first free number, so an earlier copy is kept: with .damaged-1 present, this
        // one becomes .damaged-2.
        for (int n = 1;; ++n) {
            const std::string aside = path_ + ".damaged-" + std::to_string(n);
            if (fs::exists(aside, ec)) continue;
            fs::rename(path_, aside, ec);
            movedAside_ = aside;
            break;
        }
        logError("notification schedule ", path_, " was damaged; moved aside to ", movedAside_);
        if (!open(path_)) {
            logError("cannot open a notification schedule at ", path_, "; keeping it in memory for this run");
            sqlite3_close(db_);
            db_ = nullptr;
            open(":memory:");
        }
    }
    // Comes last because it writes new times and deletions to whichever store was opened above.
    skipMissed();
}

DesktopNotifications::~DesktopNotifications() { sqlite3_close(db_); }

// On failure db_ may still hold a handle, which the caller has to close before it opens again.
bool DesktopNotifications::open(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    // Waits up to two seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    // SQLite reads the file lazily, so a file that is not a database usually shows up here and not
    // at the open.
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    return loadRows(db_, channels_, scheduled_);
}

void DesktopNotifications::exec(const std::string& sql) {
    char* err = nullptr;
    // SQLite allocates the message, so it has to be released with sqlite3_free().
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        logWarn("notifications store: ", sql, ": ", err ? err : "?");
        sqlite3_free(err);
    }
}

int64_t DesktopNotifications::now() const { return options_.clock ? options_.clock() : calendarSeconds(); }

void DesktopNotifications::skipMissed() {
    const int64_t t = now();
    for (size_t i = 0; i < scheduled_.size();) {
        Scheduled& s = scheduled_[i];
        if (s.notification.fireTime > t) { ++i; continue; }
        if (s.notification.repeatInterval <= 0) {
            logInfo("notification ", s.id, " fell due while the game was closed (", localTimeText(s.notification.fireTime), "); dropped");
            // Deletes the row only. The list entry goes next, and s must not be used after that
            // because it refers into the vector. The index stays put, as the following entry moves
            // into its place.
            remove(s.id);
            scheduled_.erase(scheduled_.begin() + long(i));
            continue;
        }
        const int64_t r = s.notification.repeatInterval;
        // Moves to the first repeat strictly after now, keeping the original rhythm. With a fire
        // time of 100, an interval of 60 and now at 250, 150 / 60 gives 2, plus 1 is 3 steps, so
        // the next is 280. At exactly 220 the result is also 280, so the entry is not due again at
        // once.
        s.notification.fireTime += ((t - s.notification.fireTime) / r + 1) * r;
        logInfo("notification ", s.id, " fell due while the game was closed; next at ", localTimeText(s.notification.fireTime));
        saveFireTime(s);
        ++i;
    }
}

void DesktopNotifications::registerChannel(const Channel& ch) {
    Statement st(db_, "INSERT INTO channels (id, name, description, importance, bypass_dnd, badge, lights, vibration) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(id) DO UPDATE SET name = ?2, "
                      "description = ?3, importance = ?4, bypass_dnd = ?5, badge = ?6, lights = ?7, vibration = ?8");
    st.bind(1, ch.id).bind(2, ch.name).bind(3, ch.description).bind(4, int64_t(ch.importance));
    st.bind(5, int64_t(ch.canBypassDnd)).bind(6, int64_t(ch.canShowBadge)).bind(7, int64_t(ch.enableLights));
    st.bind(8, int64_t(ch.enableVibration));
    // A failed save is only logged: the channel still enters channels_, so schedule() accepts it
    // for the rest of this run.
    if (!st.run()) logWarn("notifications store: channel ", ch.id, " not saved: ", sqlite3_errmsg(db_));
    for (Channel& c : channels_)
        if (c.id == ch.id) {
            c = ch;
            return;
        }
    channels_.push_back(ch);
}

// Returns the new id, or 0 when the channel is unknown or the row cannot be saved; in both cases
// nothing is added to the list. A fire time in the past is accepted and is shown by the next
// deliverDue().
int DesktopNotifications::schedule(const Notification& n, const std::string& channelId) {
    bool known = false;
    for (const Channel& c : channels_) known = known || c.id == channelId;
    if (!known) {
        logWarn("notification \"", n.title, "\" not scheduled: no channel \"", channelId, "\"");
        return 0;
    }
    Scheduled s{0, channelId, n};
    s.notification.repeatInterval = std::max<int64_t>(0, n.repeatInterval);
    Statement st(db_, "INSERT INTO notifications (channel, title, text, small_icon, large_icon, fire_time, repeat_interval) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    st.bind(1, channelId).bind(2, n.title).bind(3, n.text).bind(4, n.smallIcon).bind(5, n.largeIcon);
    st.bind(6, n.fireTime).bind(7, s.notification.repeatInterval);
    if (!st.run()) {
        logWarn("notifications store: \"", n.title, "\" not saved: ", sqlite3_errmsg(db_));
        return 0;
    }
    // The id exists only after the insert, and must be read before another insert on this
    // connection replaces it.
    s.id = int(sqlite3_last_insert_rowid(db_));
    scheduled_.push_back(s);
    logInfo("notification ", s.id, " scheduled for ", localTimeText(n.fireTime),
            s.notification.repeatInterval ? str(", then every ", s.notification.repeatInterval, " s") : std::string());
    return s.id;
}

void DesktopNotifications::cancelAll() {
    // Channels stay registered, so new notifications can be scheduled straight away.
    exec("DELETE FROM notifications");
    scheduled_.clear();
}

void DesktopNotifications::saveFireTime(const Scheduled& s) {
    Statement st(db_, "UPDATE notifications SET fire_time = ?1 WHERE id = ?2");
    st.bind(1, s.notification.fireTime).bind(2, int64_t(s.id));
    if (!st.run()) logWarn("notifications store: notification ", s.id, " not updated: ", sqlite3_errmsg(db_));
}

void DesktopNotifications::remove(int id) {
    Statement st(db_, "DELETE FROM notifications WHERE id = ?1");
    st.bind(1, int64_t(id));
    st.run();
}

void DesktopNotifications::deliverDue() {
    if (scheduled_.empty()) return;
    // One reading serves the whole pass, so all entries are judged against the same instant.
    const int64_t t = now();
    for (size_t i = 0; i < scheduled_.size();) {
        Scheduled& s = scheduled_[i];
        // The loop cannot stop at the first future entry: the list is sorted by time when loaded,
        // but schedule() appends and repeats change their times in place.
        if (s.notification.fireTime > t) { ++i; continue; }
        show(s);
        if (s.notification.repeatInterval > 0) {
            const int64_t r = s.notification.repeatInterval;
            // The same step as in skipMissed(): several repeats that passed since the last call
            // are shown once, not one after another.
            s.notification.fireTime += ((t - s.notification.fireTime) / r + 1) * r;
            saveFireTime(s);
            ++i;
        } else {
            remove(s.id);
            scheduled_.erase(scheduled_.begin() + long(i));
        }
    }
}

void DesktopNotifications::show(const Scheduled& s) {
    ++delivered_;
    const Notification& n = s.notification;
    logInfo("notification ", s.id, " shown: ", n.title, ": ", n.text);
    services::showPlatformToast(n.text.empty() ? n.title : n.title + ": " + n.text);
    if (options_.desktopPopups) showDesktopPopup(n.title, n.text);
}

bool readSchedule(const std::string& dataDir, std::vector<Scheduled>& out, std::vector<Channel>& channels,
                  std::string& error) {
    const std::string path = (fs::path(dataDir) / kFile).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        out.clear();
        channels.clear();
        return true;  // nothing scheduled yet
    }
    sqlite3* db = nullptr;
    // Read-only mode neither creates the file nor changes the schema, and loadRows() runs only if
    // the open succeeded.
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK && loadRows(db, channels, out);
    // The message belongs to the connection, so it is copied before the close.
    if (!ok) error = str(path, ": ", db ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_close(db);
    return ok;
}

}  // namespace zn::notify
