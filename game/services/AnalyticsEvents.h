#pragma once
// Every analytics event the game sends: event names, parameter names and values (or the
// prefix a number is appended to, with no separator). The analytics side matches these
// texts exactly, so callers use the names here and never spell them out.
//
//   sendEvent(events::LevelProgression, events::Started, events::levelValue(Levelno));
#include <string>

#include "engine/services/Analytics.h"

namespace zn::events {

// Event names.
inline constexpr const char* LevelProgression = "LevelProgression";
inline constexpr const char* MainMenuEvents = "MainMenuEvents";
inline constexpr const char* LevelDesignEvents = "LevelDesignEvents";
inline constexpr const char* PurchaseEvents = "PurchaseEvents";
inline constexpr const char* TestEvents = "TestEvents";

// "LevelProgression" parameters; the value is levelValue(Levelno), the HUD's level number.
inline constexpr const char* Started = "Started";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* Resume = "Resume";
inline constexpr const char* Complete = "Complete";
inline constexpr const char* Failed = "Failed";
inline constexpr const char* Restart = "Restart";
inline constexpr const char* BackToMainMenu = "BackToMainMenu";
inline constexpr const char* NextLevel = "NextLevel";

// "MainMenuEvents" and "LevelDesignEvents" parameter, and their values.
inline constexpr const char* ButtonClick = "ButtonClick";
inline constexpr const char* Play = "Play";
inline constexpr const char* MoreApps = "MoreApps";
inline constexpr const char* RateUs = "RateUs";
inline constexpr const char* Quit = "Quit";
inline constexpr const char* CharacterSelect = "CharacterSelect";
inline constexpr const char* WeaponSelect = "WeaponSelect";
inline constexpr const char* LevelSelection = "LevelSelection";
inline constexpr const char* Back_CharacterSelection = "Back_CharacterSelection";
inline constexpr const char* Back_WeaponSelection = "Back_WeaponSelection";
inline constexpr const char* Back_LevelSelection = "Back_LevelSelection";

// "PurchaseEvents" parameter; values are unlockCharacterValue(n) and unlockWeaponValue(n).
inline constexpr const char* PurchaseSuccessful = "PurchaseSuccessful";

// "TestEvents" parameter and value (the ad facade's AnalyticsCall).
inline constexpr const char* Test = "Test";
inline constexpr const char* T = "T";

// Prefixes of values built from numbers.
inline constexpr const char* LevelPrefix = "Level";
inline constexpr const char* UnlockCharacterPrefix = "UnlockCharacter-";
inline constexpr const char* UnlockWeaponPrefix = "UnlockWeapon-";

inline std::string levelValue(int levelno) { return LevelPrefix + std::to_string(levelno); }
inline std::string unlockCharacterValue(int character) { return UnlockCharacterPrefix + std::to_string(character); }
inline std::string unlockWeaponValue(int weapon) { return UnlockWeaponPrefix + std::to_string(weapon); }

// Sends one event; never fails from the caller's side.
inline void sendEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    logAnalyticsEvent(name, parameter, value);
}

}  // namespace zn::events
