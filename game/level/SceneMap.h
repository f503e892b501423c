#pragma once
// Build indices of the scenes and the level numbering, and the few values that live in
// memory across scene loads (never saved).
namespace zn::scenemap {

inline constexpr int kSplash = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kFirstLevel = 2;   // level 1
inline constexpr int kLastLevel = 11;   // level 10
inline constexpr int kLevelCount = 10;
// Level N is the scene at build index N + 1.
constexpr int levelScene(int level) { return level + 1; }
constexpr int levelOf(int buildIndex) { return buildIndex - 1; }
constexpr bool isLevelScene(int buildIndex) { return buildIndex >= kFirstLevel && buildIndex <= kLastLevel; }
// Levels 8 and 9 show their cash counter without a required amount.
constexpr bool hasOpenCashCounter(int buildIndex) { return buildIndex == 9 || buildIndex == 10; }
// Completing a scene at a build index above this never unlocks or pays.
inline constexpr int kHighestRewardedIndex = 10;

}  // namespace zn::scenemap

namespace zn {

// Menu values that survive scene loads until the application ends. The menu controller
// owns their meaning; they live here so a level can reset them without the menu's code.
struct MenuCarried {
    static inline int currentLevel = 0;     // level number last chosen in the menu
    static inline bool IsDirectLS = false;  // the menu's loading-screen path
};

}  // namespace zn
