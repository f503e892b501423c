// The daily reward on the real menu with the calendar clock fixed: the streak from a first
// run, after a day, after two, after its last day, too soon, and with a damaged claim time.
#include <gtest/gtest.h>

#include "tests/scenarios/MenuRun.h"

namespace zn::test {
namespace {

// The calendar starts here and runs on with play, so an action at 5.1 s is stamped 10:00:05. The
// stored claim times below are chosen relative to it.
constexpr const char* kNow = "2026-12-25T10:00:00Z";
const std::vector<std::string> kClock = {"--clock", kNow};

// The panel opens 1.45 s after the menu starts (at 3 s).
constexpr const char* kState = R"("dailyrewardSystem.DailyReward.availableReward", "dailyrewardSystem.DailyReward.lastReward", "dailyrewardSystem.DailyReward.readyToClaim", "DailyPanel.active", "ClaimButton.active", "DueText.Text.text")";

// One stored streak and the day it should offer. The "never written" values keep an absent key
// distinct from a stored zero or empty text.
struct StreakCase {
    const char* name;
    int lastReward;            // -1: never written
    const char* lastClaimTime; // nullptr: never written
    int offered;               // the day claimable, 0 for none
};

// Each case seeds the store, starts the menu, presses claim and checks the offer, the payout and
// the new countdown.
TEST(MenuDailyReward, TheStreakDayOnOffer) {
    // A claim 30 h old continues the streak, so day 2 leads to 3, while one 50 h old restarts it
    // at 1. After day 7 it wraps to 1, and 10 h is too soon. In the last case 05:00+01:00 is 04:00
    // UTC, again 30 h ago.
    const StreakCase cases[] = {
        {"first run", -1, nullptr, 1},
        {"30 h after claiming day 2", 2, "2026-12-24T04:00:00.0000000Z", 3},
        {"50 h after claiming day 2", 2, "2026-12-23T08:00:00.0000000Z", 1},
        {"a day after the last day", 7, "2026-12-24T04:00:00.0000000Z", 1},
        {"10 h after a claim", 3, "2026-12-25T00:00:00.0000000Z", 0},
        {"a claim time written with an offset", 1, "2026-12-24T05:00:00+01:00", 2},
    };
    for (const StreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run per case keeps one case's claim and coins out of the next.
        MenuRun m;
        m.store().SetInt("EarnedCoins", 50);
        if (c.lastReward >= 0) m.store().SetInt("LastReward", c.lastReward);
        if (c.lastClaimTime) m.store().SetString("LastRewardTime", c.lastClaimTime);
        // The claim button is pressed in every case, including the one with nothing on offer,
        // where the press must change neither the coins nor the streak.
        ASSERT_EQ(m.run(std::string(R"({"at": 5.0, "dump": [)") + kState + R"(]}
{"at": 5.1, "press": "ClaimButton"}
{"at": 5.5, "dump": ["prefs.EarnedCoins", "coinsMaintext.Text.text", "DailyCoinsText.Text.text", "RewardMessage.active", "RewardMessageText.Text.text", "prefs.LastReward", "prefs.LastRewardTime", "prefs.DebugTime", "ClaimButton.active", "DueText.Text.text"]}
{"at": 5.6, "press": "RewardMessageButton"}
{"at": 6.2, "dump": ["DailyPanel.active"]}
{"at": 6.3, "quit": true})",
                        kClock),
                  0);
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["dailyrewardSystem.DailyReward.availableReward"], c.offered);
        EXPECT_EQ(d[0]["dailyrewardSystem.DailyReward.readyToClaim"], c.offered > 0);
        EXPECT_EQ(d[0]["DailyPanel.active"], c.offered > 0) << "the panel stays up only with a day to claim";
        EXPECT_EQ(d[0]["ClaimButton.active"], c.offered > 0);
        // With no day to claim there is no payout or message to check, and leaving here also keeps
        // the index c.offered - 1 below from becoming -1.
        if (c.offered == 0) {
            EXPECT_EQ(d[1]["prefs.EarnedCoins"], 50);
            EXPECT_EQ(d[1]["prefs.LastReward"], c.lastReward);
            continue;
        }
        EXPECT_EQ(d[0]["DueText.Text.text"], "You can claim your reward!");
        const int amounts[] = {100, 150, 200, 300, 400, 500, 1000};
        // Day 1 is entry 0. For example, offered 3 reads amounts[2], 200, so the 50 seeded coins
        // become 250.
        const int paid = amounts[c.offered - 1];
        EXPECT_EQ(d[1]["prefs.EarnedCoins"], 50 + paid);
        EXPECT_EQ(d[1]["coinsMaintext.Text.text"], std::to_string(50 + paid)) << "the menu's counters follow";
        EXPECT_EQ(d[1]["DailyCoinsText.Text.text"], std::to_string(50 + paid));
        EXPECT_EQ(d[1]["RewardMessage.active"], true);
        EXPECT_EQ(d[1]["RewardMessageText.Text.text"], "You got " + std::to_string(paid) + " Coins!");
        EXPECT_EQ(d[1]["prefs.LastReward"], c.offered);
        // The claim is pressed at 5.1 s; the first 19 characters run to whole seconds, leaving the
        // fraction out of the comparison.
        EXPECT_EQ(d[1]["prefs.LastRewardTime"].get<std::string>().substr(0, 19), "2026-12-25T10:00:05");
        EXPECT_EQ(d[1]["prefs.LastRewardTime"].get<std::string>().size(), 28u) << "seven fractional digits and Z";
        EXPECT_EQ(d[1]["prefs.DebugTime"], 0);
        EXPECT_EQ(d[1]["ClaimButton.active"], false) << "one claim a day";
        // rfind with position 0 tests for a prefix. The dump comes about 0.4 s after the claim, so
        // just under 24 h remain; the seconds are left open.
        EXPECT_EQ(d[1]["DueText.Text.text"].get<std::string>().rfind("Come back in 23:59:", 0), 0u) << d[1]["DueText.Text.text"];
        EXPECT_EQ(d[2]["DailyPanel.active"], false);
    }
}

// The claim is 4 h old, so no reward is due. The panel's moment is 4.45 s and the popup follows
// 0.25 s later, at about 4.7 s, between the dumps at 4.6 and 4.8 s. Moving either dump across that
// point breaks the test.
TEST(MenuDailyReward, TooSoonOffersTheNewCharacterPopupOnceInstead) {
    MenuRun m;
    m.store().SetInt("LastReward", 1);
    m.store().SetString("LastRewardTime", "2026-12-25T06:00:00.0000000Z");
    const std::string script = R"({"at": 4.6, "dump": ["popupCharacter.active", "DueText.Text.text"]}
{"at": 4.8, "dump": ["popupCharacter.active", "camera_Character.active", "prefs.NewCharcterOpen"]}
{"at": 5.0, "press": "NewCharacterButton"}
{"at": 5.6, "dump": ["popupCharacter.active", "CSPanel.active", "MMPanel.active", "Mainmenu.MainMenuController.CharSelected", "femaleZanter.active", "CSright.active"]}
{"at": 5.7, "quit": true})";
    ASSERT_EQ(m.run(script, kClock), 0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["popupCharacter.active"], false) << "0.25 s after the panel stays shut";
    // Of the 24 h, 4 h and about 4.6 s have passed, leaving roughly 19:59:55; only the tens of
    // seconds are pinned.
    EXPECT_EQ(d[0]["DueText.Text.text"].get<std::string>().rfind("Come back in 19:59:5", 0), 0u) << d[0]["DueText.Text.text"];
    EXPECT_NE(d[0]["DueText.Text.text"].get<std::string>().find(" for your next reward"), std::string::npos);
    EXPECT_EQ(d[1]["popupCharacter.active"], true);
    EXPECT_EQ(d[1]["camera_Character.active"], true);
    EXPECT_EQ(d[1]["prefs.NewCharcterOpen"], 1);
    EXPECT_EQ(d[2]["popupCharacter.active"], false);
    EXPECT_EQ(d[2]["CSPanel.active"], true) << "straight to the character screen, no fade";
    EXPECT_EQ(d[2]["MMPanel.active"], false);
    EXPECT_EQ(d[2]["Mainmenu.MainMenuController.CharSelected"], 6);
    EXPECT_EQ(d[2]["femaleZanter.active"], true);
    EXPECT_EQ(d[2]["CSright.active"], false);

    // Shown once per install: the next start does not offer it again.
    ASSERT_EQ(m.run(R"({"at": 5.0, "dump": ["popupCharacter.active"]}
{"at": 5.1, "quit": true})",
                    kClock),
              0);
    // The second run uses the same MenuRun, so it sees the NewCharcterOpen value saved by the
    // first. back() picks the latest dump.
    EXPECT_EQ(m.dumps().back()["popupCharacter.active"], false);
}

// The clock jumps while the menu stays open, so the countdown itself has to notice the new day
// without a restart. The second jump brings the time since the first claim to 24 h and about 2 s.
TEST(MenuDailyReward, TheCountdownOpensTheNextDayWhenTheClockMovesOn) {
    MenuRun m;
    ASSERT_EQ(m.run(std::string(R"({"at": 5.0, "press": "ClaimButton"}
{"at": 5.5, "clock": "+23h"}
{"at": 6.0, "dump": [)") + kState + R"(]}
{"at": 6.5, "clock": "+1h"}
{"at": 7.0, "dump": [)" + kState + R"(]}
{"at": 7.1, "press": "ClaimButton"}
{"at": 7.5, "clock": "+50h"}
{"at": 8.0, "dump": [)" + kState + R"(, "prefs.EarnedCoins", "clock.now"]}
{"at": 8.1, "quit": true})",
                    kClock),
              0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["dailyrewardSystem.DailyReward.readyToClaim"], false);
    // 23 h and about a second after the claim, just under one hour is left.
    EXPECT_EQ(d[0]["DueText.Text.text"].get<std::string>().rfind("Come back in 00:59:", 0), 0u) << d[0]["DueText.Text.text"];
    EXPECT_EQ(d[1]["dailyrewardSystem.DailyReward.readyToClaim"], true);
    EXPECT_EQ(d[1]["dailyrewardSystem.DailyReward.availableReward"], 2);
    EXPECT_EQ(d[1]["ClaimButton.active"], true);
    // Day 2 claimed at +24 h; 50 h later the countdown ends on a broken streak: day 1 again.
    EXPECT_EQ(d[2]["dailyrewardSystem.DailyReward.availableReward"], 1);
    // The broken streak is also cleared in the component's own state, not just in the offer.
    EXPECT_EQ(d[2]["dailyrewardSystem.DailyReward.lastReward"], 0);
    // Day 1 paid 100 and day 2 paid 150, starting from no coins.
    EXPECT_EQ(d[2]["prefs.EarnedCoins"], 250);
    // The jumps add up to 74 h, which is three days and two hours after the start.
    EXPECT_EQ(d[2]["clock.now"].get<std::string>().substr(0, 16), "2026-12-28T12:00");
}

// Covers text that is no date, a date with impossible fields, and a valid date still ahead of the
// clock. Each must lead to a full wait, never to a reward.
TEST(MenuDailyReward, ADamagedOrFutureClaimTimeCountsAsAClaimMadeNow) {
    for (const char* stored : {"last tuesday", "2026-13-40T99:00:00Z", "2027-03-01T00:00:00.0000000Z"}) {
        SCOPED_TRACE(stored);
        MenuRun m;
        m.store().SetInt("EarnedCoins", 10);
        m.store().SetInt("LastReward", 99);
        m.store().SetString("LastRewardTime", stored);
        // Claim is called directly, and twice, because the hidden button would otherwise shield
        // it; the method itself has to refuse while nothing is ready.
        ASSERT_EQ(m.run(std::string(R"({"at": 5.0, "dump": [)") + kState + R"(, "prefs.LastRewardTime"]}
{"at": 5.1, "call": "dailyrewardSystem.DailyReward.Claim"}
{"at": 5.2, "call": "dailyrewardSystem.DailyReward.Claim"}
{"at": 5.5, "dump": ["prefs.EarnedCoins"]}
{"at": 5.6, "quit": true})",
                        kClock),
                  0);
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0]["dailyrewardSystem.DailyReward.availableReward"], 0);
        EXPECT_EQ(d[0]["DailyPanel.active"], false);
        // The stored 99 is brought down to 7, the number of reward days.
        EXPECT_EQ(d[0]["dailyrewardSystem.DailyReward.lastReward"], 7) << "a streak day past the end is the last day";
        EXPECT_EQ(d[0]["prefs.LastRewardTime"].get<std::string>().substr(0, 16), "2026-12-25T10:00") << "repaired to now";
        EXPECT_EQ(d[1]["prefs.EarnedCoins"], 10) << "no free coins";
        // Exactly one log line mentions the bad value, so the repair is reported but not repeated
        // during the run.
        EXPECT_EQ(m.logCount("\"LastRewardTime\" holds"), 1);
    }
}

}  // namespace
}  // namespace zn::test
