#pragma once
// The daily reward's claim rule, apart from any panel: which day of the streak can be
// claimed now, given the day last claimed and when.
#include <optional>

#include "engine/services/WallClock.h"

namespace zn::reward {

struct Streak {
    int lastReward = 0;       // day last claimed, 0 before any claim
    int availableReward = 0;  // day claimable now, 0 when none
    int days = 0;             // whole days since the last claim
};

// `lastClaim` empty: never claimed. Within a day of the claim nothing is claimable; the
// next day continues the streak (after its last day a new one starts at day 1); two days
// or more start it again at day 1.
Streak claimRule(int lastReward, std::optional<wallclock::TimePoint> lastClaim, wallclock::TimePoint now, int entries);

}  // namespace zn::reward
