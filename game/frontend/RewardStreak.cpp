/*
 * Works out which streak day can be claimed from the time since the last claim, without storing
 * anything itself.
 */
#include "game/frontend/RewardStreak.h"

#include <chrono>
#include <cmath>

namespace zn::reward {

Streak claimRule(int lastReward, std::optional<wallclock::TimePoint> lastClaim, wallclock::TimePoint now, int entries) {
    Streak s;
    s.lastReward = lastReward;
    if (!lastClaim) {
        s.availableReward = 1;
        return s;
    }
    const double hours = std::chrono::duration<double, std::ratio<3600>>(now - *lastClaim).count();
    // Partial days are cut off: 47 h is day 1, 48 h is day 2. The absolute value treats a clock
    // set back 30 h like one 30 h ahead.
    s.days = int(std::fabs(hours) / 24.0);
    if (s.days == 0) {
        s.availableReward = 0;
    } else if (s.days == 1) {
        if (s.lastReward >= entries) {
            s.availableReward = 1;
            s.lastReward = 0;
        } else {
            s.availableReward = s.lastReward + 1;
        }
    } else {
        s.availableReward = 1;
        s.lastReward = 0;
    }
    return s;
}

}  // namespace zn::reward
