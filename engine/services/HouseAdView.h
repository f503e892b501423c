#pragma once
// What the local ad network shows, on a kept object "HouseAds": the full-screen house ad
// or rewarded countdown with its close button, the banner strip and icon tiles. The
// network holds the state; this component mirrors it every frame into fields a script
// can dump and into the UI widgets that draw it, and takes the player's close.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace zn {

template <class T> class Type;

namespace ads {

class LocalAdNetwork;

class HouseAdView : public Component {
public:
    // Mirrors of the network state ("interstitial", "rewarded" or "" for none).
    std::string showing;
    int placement = 0;
    bool closeVisible = false;
    float secondsLeft = 0;
    int bannersVisible = 0;
    // Where the banner strip sits: 0 the bottom edge, 1 the top edge, 2 and 3 lower
    // under the top edge; the first spot that covers nothing the game shows.
    int bannerSpot = 0;
    int iconsVisible = 0;

    static void describe(Type<HouseAdView>& t);
    void Update() override;

    // The close button of the full-screen ad (scripts call it as "HouseAdView.Close").
    void Close();

    // The kept object, made on first need.
    static HouseAdView* ensure();

private:
    void mirror(const LocalAdNetwork& net);
    // The widgets: built once, then switched on and off and filled in by mirror().
    void build();
    void placeIcons(const LocalAdNetwork& net);
    void placeBanner();
    Object* under_ = nullptr;      // banner and icon tiles, drawn below the full-screen ad
    Object* full_ = nullptr;       // full-screen backdrop; takes every touch while it shows
    Object* title_ = nullptr;
    Object* subtitle_ = nullptr;
    Object* countdown_ = nullptr;  // rewarded: seconds to the reward
    Object* progress_ = nullptr;   // rewarded: bar running out with the countdown
    Object* close_ = nullptr;      // the close button
    Object* banner_ = nullptr;
    std::vector<Object*> iconTiles_;
};

}  // namespace ads
}  // namespace zn
