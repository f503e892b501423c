#include "game/level/PrefsKeys.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace zn::keys {

std::string characterKey(int number) { return kCharacterPrefix + std::to_string(number); }
std::string weaponKey(int number) { return kWeaponPrefix + std::to_string(number); }

int read(const IntKey& key) { return prefs().GetInt(key.name, key.defaultValue); }

int readChecked(const IntKey& key) {
    const int v = read(key);
    if (key.inRange(v)) return v;
    logWarn("preferences: \"", key.name, "\" holds ", v, ", outside ", key.minValue, "..", key.maxValue,
            "; using ", key.defaultValue);
    return key.defaultValue;
}

void write(const IntKey& key, int value) { prefs().SetInt(key.name, value); }

int addCoins(int balance, int amount) {
    return int(std::clamp<int64_t>(int64_t(balance) + amount, EarnedCoins.minValue, EarnedCoins.maxValue));
}

}  // namespace zn::keys
