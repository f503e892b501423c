/*
 * Wraps the preferences store with typed reads that differ in how they treat a value outside a
 * key's range: read passes it on, readChecked falls back to the default, readClamped takes the
 * nearest end, and readOwned treats it as locked. Writes store the value as given, without a range
 * check.
 */
#include "game/level/PrefsKeys.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace zn::keys {

std::string characterKey(int number) { return kCharacterPrefix + std::to_string(number); }
std::string weaponKey(int number) { return kWeaponPrefix + std::to_string(number); }

int read(const IntKey& key) { return prefs().GetInt(key.name, key.defaultValue); }

// Logs at every bad read, unlike readClamped. A SelectedWeapon of 12 gives the default 1 here,
// where readClamped would give 8.
int readChecked(const IntKey& key) {
    const int v = read(key);
    if (key.inRange(v)) return v;
    logWarn("preferences: \"", key.name, "\" holds ", v, ", outside ", key.minValue, "..", key.maxValue,
            "; using ", key.defaultValue);
    return key.defaultValue;
}

void write(const IntKey& key, int value) { prefs().SetInt(key.name, value); }

void warnDamagedOnce(const std::string& key, const std::string& value, const std::string& usedInstead) {
    static std::set<std::pair<std::string, std::string>> warned;
    // insert reports false for a pair already in the set, so a repeat stays quiet, while a
    // different bad value under the same key is still logged.
    if (!warned.insert({key, value}).second) return;
    logWarn("preferences: \"", key, "\" holds ", value, ", which the game never writes; using ", usedInstead);
}

int readClamped(const IntKey& key) {
    const int v = read(key);
    if (key.inRange(v)) return v;
    const int clamped = std::clamp(v, key.minValue, key.maxValue);
    warnDamagedOnce(key.name, std::to_string(v), std::to_string(clamped));
    return clamped;
}

bool readOwned(const std::string& itemKey) {
    const auto e = prefs().entry(itemKey);
    if (!e) return false;
    if (e->isText) {
        warnDamagedOnce(itemKey, "the text \"" + e->text + "\"", "locked");
        return false;
    }
    if (e->intValue != kOwned && e->intValue != kLocked) warnDamagedOnce(itemKey, std::to_string(e->intValue), "locked");
    return e->intValue == kOwned;
}

int addCoins(int balance, int amount) {
    // The sum is made in 64 bits so it cannot overflow before the clamp: 2147483000 + 1000 gives
    // 2147483647, and 500 + -800 gives 0.
    return int(std::clamp<int64_t>(int64_t(balance) + amount, EarnedCoins.minValue, EarnedCoins.maxValue));
}

}  // namespace zn::keys
