/*
 * Looks up the running engine's notification service and converts UTC seconds to local calendar
 * time and back.
 */
#include "engine/services/Notifications.h"

#include <ctime>

#include "engine/core/Engine.h"

namespace zn::notify {

NotificationService* service() { return Engine::exists() ? Engine::current().system<NotificationService>() : nullptr; }

int64_t sameLocalTimeNextDay(int64_t secondsUtc) {
    const std::time_t t = std::time_t(secondsUtc);
    std::tm local{};
    localtime_r(&t, &local);
    // mktime normalises fields that are out of range, so 32 January becomes 1 February.
    local.tm_mday += 1;
    local.tm_isdst = -1;  // let the library decide for the new date
    const std::time_t next = std::mktime(&local);
    // mktime reports failure as -1; a plain 24 hours is used then.
    return next == std::time_t(-1) ? secondsUtc + 86400 : int64_t(next);
}

std::string localTimeText(int64_t secondsUtc) {
    const std::time_t t = std::time_t(secondsUtc);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace zn::notify
