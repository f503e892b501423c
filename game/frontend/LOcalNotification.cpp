/*
 * Owns the game's single repeating reminder and renews it on each pause and resume. Awake settles
 * which instance is the one to keep, and the pause callback leads to Schedule(), which rebuilds
 * the reminder from the component's text and icon fields.
 */
#include "game/frontend/LOcalNotification.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Notifications.h"

namespace zn {

LOcalNotification* LOcalNotification::instanceNotification = nullptr;

namespace {
constexpr const char* kChannelId = "channel_id";
constexpr int64_t kRepeatSeconds = 24 * 60 * 60;

notify::Channel reminderChannel() {
    notify::Channel c;
    c.id = kChannelId;
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = notify::Importance::High;
    return c;  // do-not-disturb bypass, badge, lights and vibration stay off
}
}  // namespace

void LOcalNotification::describe(Type<LOcalNotification>& t) {
    t.field("title", &LOcalNotification::title)
        .field("content", &LOcalNotification::content)
        .field("smallIcon", &LOcalNotification::smallIcon)
        .field("largeIcon", &LOcalNotification::largeIcon)
        .op("Schedule", &LOcalNotification::Schedule);
}
ZN_COMPONENT(LOcalNotification)

void LOcalNotification::Awake() {
    if (instanceNotification && instanceNotification != this) {
        // Marked before the destroy request, so a pause callback that still reaches this copy
        // schedules nothing.
        duplicate_ = true;
        destroy(&object());
        return;
    }
    instanceNotification = this;
    scenes().dontDestroyOnLoad(object());
}

void LOcalNotification::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the instance that stays.
    if (instanceNotification == this) instanceNotification = nullptr;
}

void LOcalNotification::OnApplicationPause(bool) {
    if (!duplicate_) Schedule();
}

void LOcalNotification::Schedule() {
    notify::NotificationService* service = notify::service();
    if (!service) {
        logWarn("LOcalNotification: no notification service in this run");
        return;
    }
    // Without this, each pause and resume would add another repeating reminder. It cancels
    // everything the service holds, not just this one.
    service->cancelAll();
    service->registerChannel(reminderChannel());
    notify::Notification n;
    n.title = title;
    n.text = content;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    // Left at 18:00, the reminder is due at 18:00 local time the next day and repeats from there.
    n.fireTime = notify::sameLocalTimeNextDay(service->now());
    n.repeatInterval = kRepeatSeconds;
    service->schedule(n, kChannelId);
}

}  // namespace zn
