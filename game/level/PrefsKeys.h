#pragma once
// Every key of the preferences store the game uses, once: its name, the default each read
// passes, and the values it may hold. Other code names keys only through this file.
//
// Names are case-sensitive and kept exactly as players' stores hold them (typos included:
// "NewCharcterOpen"). Ownership keys are a prefix plus the item number: "Character3".
#include <climits>
#include <string>

namespace zn::keys {

// An integer key. Reads pass `defaultValue`; `minValue`..`maxValue` are the values the game
// itself ever writes, so anything outside came from a damaged store.
struct IntKey {
    const char* name;
    int defaultValue;
    int minValue;
    int maxValue;
    bool inRange(int v) const { return v >= minValue && v <= maxValue; }
};

// Highest unlocked level (1..10; level complete writes a build index of at most 10). The
// menu reads it with 1; level complete reads it with no default, so 0 when never written.
inline constexpr IntKey LevelsUnlocked{"LevelsUnlocked", 1, 0, 10};
inline constexpr int kLevelsUnlockedAtLevelComplete = 0;
// Coin balance.
inline constexpr IntKey EarnedCoins{"EarnedCoins", 0, 0, INT_MAX};
// Coins paid for completing a level the first time.
inline constexpr int kLevelCompleteReward = 1000;
// Character played (1..5 male variants, 6 the female) and weapon taken (1 hammer, 2..8 guns).
inline constexpr IntKey SelectedCharacter{"SelectedCharacter", 1, 1, 6};
inline constexpr IntKey SelectedWeapon{"SelectedWeapon", 1, 1, 8};
// Ownership "Character"N (N 1..6) and "Weapon"N (N 1..8): 0 owned, 1 or missing locked.
inline constexpr const char* kCharacterPrefix = "Character";
inline constexpr const char* kWeaponPrefix = "Weapon";
inline constexpr int kCharacterCount = 6;
inline constexpr int kWeaponCount = 8;
inline constexpr int kOwned = 0;
inline constexpr int kLocked = 1;
inline constexpr IntKey Ownership{"", kLocked, kOwned, kLocked};
std::string characterKey(int number);  // "Character" + number
std::string weaponKey(int number);     // "Weapon" + number
// Graphics quality: 1 high (soft sun shadows), 0 low (none).
inline constexpr IntKey Graphics{"Graphics", 1, 0, 1};
// The menu's sound switch: 1 on, 0 off (all sound muted).
inline constexpr IntKey Sound{"Sound", 1, 0, 1};
// The menu's music switch: 1 on, 0 off (the music only; other sound plays on).
inline constexpr IntKey Music{"Music", 1, 0, 1};
// The settings panel's volume sliders, in percent: how loud all sound is while "Sound" is
// on, and how loud the music is while "Music" is on.
inline constexpr IntKey SoundVolume{"SoundVolume", 100, 0, 100};
inline constexpr IntKey MusicVolume{"MusicVolume", 100, 0, 100};
// 1 once the in-level control hints have played.
inline constexpr IntKey TutorialHint{"TutorialHint", 0, 0, 1};
// 1 once the menu's new-character popup has been shown.
inline constexpr IntKey NewCharcterOpen{"NewCharcterOpen", 0, 0, 1};
// 1 once a rewarded video opened level 10 ("RewardedVideo") or level 9 ("RewardVideo").
inline constexpr IntKey RewardedVideo{"RewardedVideo", 0, 0, 1};
inline constexpr IntKey RewardVideo{"RewardVideo", 0, 0, 1};
// Number of the next screenshot file.
inline constexpr IntKey Screenshot{"Screenshot", 1, 1, INT_MAX};
// Consent dialog answered (1) and the answer (1 given, 0 not).
inline constexpr IntKey showConsent{"showConsent", 0, 0, 1};
inline constexpr IntKey setConsent{"setConsent", 0, 0, 1};
// Daily reward: the streak day last claimed, the developer clock offset in whole hours.
inline constexpr IntKey LastReward{"LastReward", 0, 0, INT_MAX};
inline constexpr IntKey DebugTime{"DebugTime", 0, INT_MIN, INT_MAX};
// Text: time of the last daily-reward claim (ISO 8601 "O" form); missing before any claim.
inline constexpr const char* LastRewardTime = "LastRewardTime";
inline constexpr const char* kLastRewardTimeDefault = "";
// Consent scene re-entered from another scene; nothing in the game writes 1.
inline constexpr IntKey Coming_From_OtherScene{"Coming_From_OtherScene", 0, 0, 1};

// Reads with the key's default.
int read(const IntKey& key);
// Reads with the key's default; a stored value outside the key's range (a damaged store)
// is logged and the default is used instead, so table lookups never go out of range.
int readChecked(const IntKey& key);
void write(const IntKey& key, int value);
// Reads with the key's default and pulls a damaged value into the key's range (the nearest
// end), logging it once per key and value in a run: a negative balance reads 0, an unlocked
// count of 99 reads 10.
int readClamped(const IntKey& key);
// Ownership of an item key ("Character3"): only the owned value counts as owned; a value
// other than owned or locked is logged once and reads as locked, so a damaged store never
// hands out an item.
bool readOwned(const std::string& itemKey);
// Logs a damaged stored value once per key and value in a run.
void warnDamagedOnce(const std::string& key, const std::string& value, const std::string& usedInstead);
// A coin balance plus an amount, saturating at the balance's range: a balance near the
// top of int never wraps negative.
int addCoins(int balance, int amount);

}  // namespace zn::keys
