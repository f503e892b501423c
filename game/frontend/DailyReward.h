#pragma once
// The daily reward panel of the main menu: a streak of reward days, one claim a day.
// Claiming within a day of the last claim continues the streak; a longer break starts it
// again at day 1. The panel opens when the menu shows it and stays up only when a day can
// be claimed; otherwise it offers the new-character popup instead and counts down to the
// next reward.
//
// The entries (amount, unit, picture) are the tiles listed in `rewards`: day d pays the
// RewardEntry on the tile at index d - 1.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/WallClock.h"

namespace zn {

// One day of the streak, and its tile: "Day N", the amount, the picture and which of the
// three marks (claimed, claimable now, not yet) shows.
class RewardEntry : public Component {
public:
    std::string unit = "Coins";
    int reward = 0;        // coins; 0 pays nothing but the unit's name is shown
    std::string sprite;    // picture of the tile and of the reward message
    Object* dayText = nullptr;
    Object* amountText = nullptr;
    Object* icon = nullptr;
    Object* claimedMark = nullptr;
    Object* claimableMark = nullptr;
    Object* lockedMark = nullptr;

    enum class State { Claimed, Claimable, NotYet };
    static void describe(Type<RewardEntry>& t);
    void show(int day, State state);
};

class DailyReward : public Component {
public:
    std::vector<Object*> rewards;   // tiles with a RewardEntry, day 1 first
    Object* panel = nullptr;        // what is shown when a day can be claimed
    Object* claimButton = nullptr;
    Object* dueText = nullptr;
    Object* coinText = nullptr;
    Object* messagePanel = nullptr;  // "You got 100 Coins!"
    Object* messageText = nullptr;
    Object* messageImage = nullptr;
    Object* scroll = nullptr;        // a ScrollRect over the tiles, if they scroll
    bool debug = false;              // shows the developer panel
    Object* debugPanel = nullptr;

    // Streak and panel state.
    int lastReward = 0;
    int availableReward = 0;
    int days = 0;
    bool readyToClaim = false;
    bool isRewardAvailableNow = false;
    int debugHours = 0;  // developer clock offset

    static void describe(Type<DailyReward>& t);
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void Claim();
    // The reward message's close: hides the message and the panel, then offers the
    // new-character popup.
    void CloseRewardMessage();
    // The other close buttons: hide the panel only.
    void Close();
    // Developer panel.
    void DebugAddDay();
    void DebugAddHour();
    void DebugReset();
    void DebugReload();

    // "HH:MM:SS" of a span of seconds (hours past 99 keep their digits).
    static std::string formatCountdown(long long seconds);

private:
    // Reads the stored streak; false when the store holds nothing usable (then the panel
    // is left as it was).
    bool initialise();
    void applyClaimRule();
    void refresh();
    void scrollTo(int day);
    wallclock::TimePoint now() const;
    int entries() const { return int(rewards.size()); }

    std::optional<wallclock::TimePoint> lastRewardTime_;
    bool initialised_ = false;
};

}  // namespace zn
