#pragma once
// Where an ad is shown. The numbers go to the ad network as they are and must match the
// placements configured for the app on the mediation side.
#include "engine/core/TypeRegistry.h"

namespace zn {

enum class AdPlacement {
    MainMenu = 1,
    SelectionScene = 2,
    FinalScene = 3,
    OnSuccess = 4,
    OnFailure = 5,
    OnPause = 6,
    StoreScene = 7,
    Gameplay = 8,
    MidScene1 = 9,
    MidScene2 = 10,
    MidScene3 = 11,
    AppExit = 12,
    LoadingScene1 = 13,
    LoadingScene2 = 14,
    onReward = 15,
    Default = 27,
};

}  // namespace zn

ZN_ENUM_VALUES(zn::AdPlacement, {"MainMenu", 1}, {"SelectionScene", 2}, {"FinalScene", 3}, {"OnSuccess", 4},
               {"OnFailure", 5}, {"OnPause", 6}, {"StoreScene", 7}, {"Gameplay", 8}, {"MidScene1", 9},
               {"MidScene2", 10}, {"MidScene3", 11}, {"AppExit", 12}, {"LoadingScene1", 13},
               {"LoadingScene2", 14}, {"onReward", 15}, {"Default", 27})
