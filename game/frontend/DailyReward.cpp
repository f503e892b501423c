/*
 * Runs a streak of daily rewards from three stored values: the last day claimed, the time of that
 * claim and a developer clock offset. initialise() loads and repairs them, applyClaimRule()
 * derives the claimable day, refresh() paints the tiles and the claim button, and Claim() pays,
 * stores and refreshes. Between claims Update counts down 24 hours and refreshes when they have
 * passed. Update, Claim and the resume handler do nothing until initialise() has succeeded once.
 * Times are compared through now(), so the developer offset shifts the rule and the countdown
 * together.
 */
#include "game/frontend/DailyReward.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/RewardStreak.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"

namespace zn {

void RewardEntry::describe(Type<RewardEntry>& t) {
    t.field("unit", &RewardEntry::unit)
        .field("reward", &RewardEntry::reward)
        .field("sprite", &RewardEntry::sprite)
        .field("dayText", &RewardEntry::dayText)
        .field("amountText", &RewardEntry::amountText)
        .field("icon", &RewardEntry::icon)
        .field("claimedMark", &RewardEntry::claimedMark)
        .field("claimableMark", &RewardEntry::claimableMark)
        .field("lockedMark", &RewardEntry::lockedMark);
}
ZN_COMPONENT(RewardEntry)

void RewardEntry::show(int day, State state) {
    access::setText(dayText, "Day " + std::to_string(day));
    // A reward of 100 with unit "Coins" reads "100 Coins"; a reward of 0 shows the unit alone.
    access::setText(amountText, reward >= 1 ? std::to_string(reward) + " " + unit : unit);
    // An empty sprite keeps the picture the icon already has in the scene.
    if (icon && !sprite.empty())
        if (auto* img = icon->getComponent<UiImage>()) img->sprite = sprite;
    // The three tests exclude each other, so one call turns one mark on and the other two off,
    // whatever showed before.
    access::setActive(claimedMark, state == State::Claimed);
    access::setActive(claimableMark, state == State::Claimable);
    access::setActive(lockedMark, state == State::NotYet);
}

void DailyReward::describe(Type<DailyReward>& t) {
    t.field("rewards", &DailyReward::rewards)
        .field("panel", &DailyReward::panel).required("shown when a day can be claimed")
        .field("claimButton", &DailyReward::claimButton).required("the claim")
        .field("dueText", &DailyReward::dueText)
        .field("coinText", &DailyReward::coinText)
        .field("messagePanel", &DailyReward::messagePanel)
        .field("messageText", &DailyReward::messageText)
        .field("messageImage", &DailyReward::messageImage)
        .field("scroll", &DailyReward::scroll)
        .field("debug", &DailyReward::debug)
        .field("debugPanel", &DailyReward::debugPanel)
        .field("lastReward", &DailyReward::lastReward)
        .field("availableReward", &DailyReward::availableReward)
        .field("days", &DailyReward::days)
        .field("readyToClaim", &DailyReward::readyToClaim)
        .field("isRewardAvailableNow", &DailyReward::isRewardAvailableNow)
        .field("debugHours", &DailyReward::debugHours)
        .op("Claim", &DailyReward::Claim)
        .op("CloseRewardMessage", &DailyReward::CloseRewardMessage)
        .op("Close", &DailyReward::Close)
        .op("DebugAddDay", &DailyReward::DebugAddDay)
        .op("DebugAddHour", &DailyReward::DebugAddHour)
        .op("DebugReset", &DailyReward::DebugReset)
        .op("DebugReload", &DailyReward::DebugReload);
}
ZN_COMPONENT(DailyReward)

namespace {
constexpr auto kDay = std::chrono::hours(24);
}

wallclock::TimePoint DailyReward::now() const { return wallclock::now() + std::chrono::hours(debugHours); }

std::string DailyReward::formatCountdown(long long seconds) {
    seconds = std::max(0LL, seconds);
    char buf[32];
    // Hours are not wrapped at 24: 93784 seconds give 26 hours, 3 minutes and 4 seconds, so
    // "26:03:04". Negative spans were raised to 0 above.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

// Runs again on resume and after a debug reset, so it replaces the loaded fields instead of
// building on their old values.
bool DailyReward::initialise() {
    if (rewards.empty()) {
        logWarn("daily reward: no reward entries in the scene");
        return false;
    }
    // Has to be loaded before now() is used below: a claim stored while the developer clock ran
    // ahead would otherwise look like one from the future.
    debugHours = keys::read(keys::DebugTime);
    // A streak day beyond the entries (a damaged store) counts as the streak completed.
    const int stored = keys::read(keys::LastReward);
    // With 7 entries a stored 9 becomes 7 and a stored -1 becomes 0. Only the field is corrected
    // here, not the store.
    lastReward = std::clamp(stored, 0, entries());
    if (lastReward != stored) keys::warnDamagedOnce(keys::LastReward.name, std::to_string(stored), std::to_string(lastReward));

    const std::string text = prefs().GetString(keys::LastRewardTime, keys::kLastRewardTimeDefault);
    // Stays unset when the stored text is empty, which stands for no claim yet; Update then has
    // nothing to count down from.
    lastRewardTime_.reset();
    if (!text.empty()) {
        // A time that does not read, or one after now (a clock set back since the claim),
        // would open the streak early: it counts as a claim made now, and is stored so.
        const auto parsed = wallclock::parseIso8601(text);
        const auto t = now();
        if (parsed && *parsed <= t) {
            lastRewardTime_ = parsed;
        } else {
            keys::warnDamagedOnce(keys::LastRewardTime, "\"" + text + "\"" + (parsed ? " (in the future)" : ""),
                                  "a claim made now");
            // The streak day is kept, but the 24 hours in Update start over from this moment.
            lastRewardTime_ = t;
            prefs().SetString(keys::LastRewardTime, wallclock::formatIso8601(t));
        }
    }
    initialised_ = true;
    return true;
}

// The rule may change lastReward as well as the claimable day. The result stays in memory; the
// store is only written when a day is claimed.
void DailyReward::applyClaimRule() {
    const reward::Streak s = reward::claimRule(lastReward, lastRewardTime_, now(), entries());
    lastReward = s.lastReward;
    availableReward = s.availableReward;
    days = s.days;
}

void DailyReward::refresh() {
    applyClaimRule();
    isRewardAvailableNow = false;
    for (int day = 1; day <= entries(); ++day) {
        // A null tile or one without a RewardEntry is skipped. If that is the claimable day,
        // isRewardAvailableNow stays false and the claim button stays hidden, which matches
        // Claim() refusing such a day.
        auto* entry = rewards[size_t(day - 1)] ? rewards[size_t(day - 1)]->getComponent<RewardEntry>() : nullptr;
        if (!entry) continue;
        // The claimable day is tested first. With lastReward 2 and availableReward 3, days 1 and 2
        // are Claimed, day 3 is Claimable and day 4 onwards is NotYet.
        const auto state = day == availableReward ? RewardEntry::State::Claimable
                           : day <= lastReward    ? RewardEntry::State::Claimed
                                                  : RewardEntry::State::NotYet;
        if (state == RewardEntry::State::Claimable) isRewardAvailableNow = true;
        entry->show(day, state);
    }
    access::setActive(claimButton, isRewardAvailableNow);
    // Without a claimable day the due text is left alone, because Update writes the countdown into
    // it.
    if (isRewardAvailableNow) {
        scrollTo(availableReward);
        access::setText(dueText, "You can claim your reward!");
    }
    readyToClaim = isRewardAvailableNow;
}

void DailyReward::scrollTo(int day) {
    auto* view = scroll ? scroll->getComponent<ScrollRect>() : nullptr;
    if (!view || entries() < 2) return;
    // Spreads the days over 0 to 1: of 7 entries, day 1 gives 0, day 4 gives 0.5 and day 7 gives
    // 1. The check above also keeps a single entry from dividing by zero.
    view->horizontalNormalizedPosition = float(day - 1) / float(entries() - 1);
}

// The coin text is set before initialise(), so the balance shows even in a scene without reward
// entries.
void DailyReward::Start() {
    access::setActive(debugPanel, debug);
    access::setText(coinText, std::to_string(keys::readClamped(keys::EarnedCoins)));
    if (!initialise()) return;
    refresh();
    access::setActive(panel, readyToClaim);
    if (!readyToClaim && MainMenuController::_instance) MainMenuController::_instance->CharacterPopup(0.25f);
}

// The clock may have moved on while the game was away, so a resume reads the store again. A
// developer offset that no claim has stored yet is dropped by this. The panel itself is neither
// opened nor closed.
void DailyReward::OnApplicationPause(bool paused) {
    if (paused || !initialised_) return;
    if (initialise()) refresh();
}

void DailyReward::Update() {
    if (!initialised_ || readyToClaim || !lastRewardTime_) return;
    // After a claim at 10:00, 09:00 the next day leaves one hour, shown as "01:00:00". The cast
    // below cuts fractions, so the last second reads "00:00:00".
    const auto remaining = *lastRewardTime_ + kDay - now();
    if (remaining <= wallclock::TimePoint::duration::zero()) {
        readyToClaim = true;
        refresh();
        return;
    }
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    access::setText(dueText, "Come back in " + formatCountdown(seconds) + " for your next reward");
}

void DailyReward::Claim() {
    // availableReward comes from the last refresh. A value outside 1 to entries() means there is
    // nothing to pay, and the check also keeps the index below in bounds.
    if (!initialised_ || availableReward < 1 || availableReward > entries()) return;
    const int day = availableReward;
    auto* entry = rewards[size_t(day - 1)] ? rewards[size_t(day - 1)]->getComponent<RewardEntry>() : nullptr;
    if (!entry) return;
    access::show(messagePanel);
    if (messageImage && !entry->sprite.empty())
        if (auto* img = messageImage->getComponent<UiImage>()) img->sprite = entry->sprite;
    if (entry->reward >= 1) {
        access::setText(messageText, "You got " + std::to_string(entry->reward) + " " + entry->unit + "!");
        // The new balance must be stored before UpdateCoins(), which reads it back from the store
        // for the menu's labels.
        keys::write(keys::EarnedCoins, keys::addCoins(keys::readClamped(keys::EarnedCoins), entry->reward));
        if (MainMenuController::_instance) MainMenuController::_instance->UpdateCoins();
        access::setText(coinText, std::to_string(keys::readClamped(keys::EarnedCoins)));
    } else {
        access::setText(messageText, "You got " + entry->unit + "!");
    }
    // One time value goes to both the store and the field, so a later reload sees the same claim.
    const auto t = now();
    keys::write(keys::LastReward, day);
    prefs().SetString(keys::LastRewardTime, wallclock::formatIso8601(t));
    // Stored along with the claim time, which includes this offset; without it the next
    // initialise() could take the claim for a future one.
    keys::write(keys::DebugTime, debugHours);
    // Comes after the writes above, so that day, time and offset go into the backup together.
    prefs().saveBackup();
    lastReward = day;
    lastRewardTime_ = t;
    readyToClaim = false;
    refresh();
}

void DailyReward::CloseRewardMessage() {
    access::hide(messagePanel);
    access::hide(panel);
    if (MainMenuController::_instance) MainMenuController::_instance->CharacterPopup(1.2f);
}

void DailyReward::Close() { access::hide(panel); }

// Moves only the offset in memory; it reaches the store with the next claim.
void DailyReward::DebugAddDay() {
    debugHours += 24;
    refresh();
}

void DailyReward::DebugAddHour() {
    debugHours += 1;
    refresh();
}

void DailyReward::DebugReset() {
    prefs().DeleteKey(keys::LastReward.name);
    prefs().DeleteKey(keys::LastRewardTime);
    prefs().DeleteKey(keys::DebugTime.name);
    // Set here as well because initialise() returns before reading the offset when there are no
    // entries. Earned coins are not reset.
    debugHours = 0;
    if (initialise()) refresh();
}

void DailyReward::DebugReload() { scenes().loadScene(scenes().activeIndex()); }

}  // namespace zn
