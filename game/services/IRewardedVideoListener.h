#pragma once
// Implemented by a component that asks for a rewarded video and wants to hear when the
// player watched it to the end (the main menu's unlocks).
namespace zn {

class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void RewardedVideoComplete() = 0;
};

}  // namespace zn
