// The icon ad hides while other UI covers its placeholder and comes back when uncovered.
#include <gtest/gtest.h>

#include "engine/services/HouseAdView.h"
#include "engine/services/IconAdView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "game/services/IconAdRaycast.h"
#include "tests/game/services/AdsTestSupport.h"

namespace zn::test {
namespace {

// Drives the icon ad and the component that watches its placeholder through a small canvas scene,
// checking both the recorded ad calls and the tile that is drawn. Switching the icon on registers
// it as the watcher's target, after which the watcher probes the placeholder on a timer and hides
// or shows the icon as a cover comes and goes. Switching the icon off, or losing the placeholder,
// ends the probing. SetUp leaves icon and cover inactive, so a test decides when either appears.
class IconAdRaycastTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        makeNetwork();
        // Anchors from 0 to 1 with zero offsets stretch Cover over the whole canvas, so once
        // active it lies over IconSpot wherever that is laid out.
        loadText(R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "IconAdRaycast"}], "children": [
                {"name": "IconSpot", "components": [
                    {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [80, 80]},
                    {"type": "Image"}]},
                {"name": "Cover", "active": false, "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "offsetMin": [0, 0], "offsetMax": [0, 0]},
                    {"type": "Image"}]}
            ]},
            {"name": "Icon", "active": false, "components": [{"type": "IconAdView", "placeholder": "IconSpot"}]}
        ]})");
        // The network's own tile sits over the placeholder; it must not count as a cover.
        ads::HouseAdView::ensure();
        frames(1, 0.1f);
        watcher = scene().find("Canvas")->getComponent<IconAdRaycast>();
        icon = scene().find("Icon", true)->getComponent<ads::IconAdView>();
    }
    // The house-ad tile drawn for the icon, or null while none shows.
    RectTransform* tile() {
        // The tile lives in the persistent scene, not the loaded one; the UI tree is built before
        // returning so that pixelCenter reads a current layout.
        Object* o = engine->scenes().persistent().find("HouseAdIcon");
        ui::uiTree().build();
        return o ? o->getComponent<RectTransform>() : nullptr;
    }
    IconAdRaycast* watcher = nullptr;
    ads::IconAdView* icon = nullptr;
};

TEST_F(IconAdRaycastTest, HiddenWhileCoveredShownWhenUncovered) {
    icon->object().SetActive(true);
    EXPECT_EQ(watcher->TargetObject, icon);
    EXPECT_TRUE(icon->shown());
    run(1.0);
    EXPECT_TRUE(icon->shown()) << "nothing covers the placeholder";
    EXPECT_TRUE(adCalls("hideIcon").empty());
    ASSERT_NE(tile(), nullptr);
    EXPECT_EQ(tile()->pixelCenter(), Vec2(722, 325)) << "the tile sits on its placeholder";

    scene().find("Cover", true)->SetActive(true);
    run(0.6);
    EXPECT_FALSE(icon->shown());
    EXPECT_FALSE(watcher->IsShowing);
    EXPECT_EQ(adCalls("hideIcon").size(), 1u);
    EXPECT_EQ(tile(), nullptr);
    run(1.0);
    EXPECT_EQ(adCalls("hideIcon").size(), 1u) << "hidden once, not at every probe";

    scene().find("Cover", true)->SetActive(false);
    run(0.6);
    EXPECT_TRUE(icon->shown());
    // One call comes from switching the icon on, the second from uncovering the placeholder.
    EXPECT_EQ(adCalls("showIcon").size(), 2u);
    EXPECT_NE(tile(), nullptr);
}

TEST_F(IconAdRaycastTest, DisablingTheIconStopsTheProbes) {
    icon->object().SetActive(true);
    run(0.6);
    icon->object().SetActive(false);
    EXPECT_EQ(watcher->TargetObject, nullptr);
    EXPECT_FALSE(icon->shown());
    // The cover goes up only after the icon is off, so a probe still running would find it and add
    // to the calls.
    scene().find("Cover", true)->SetActive(true);
    size_t calls = adCalls().size();
    run(1.5);
    EXPECT_EQ(adCalls().size(), calls) << "no probe touches the icon after RemoveTarget";
    // Enabled again: one loop, not two.
    icon->object().SetActive(true);
    run(0.6);
    EXPECT_EQ(engine->scheduler().runningNames(watcher).size(), 1u);
}

TEST_F(IconAdRaycastTest, DestroyedPlaceholderHidesTheIconAndEndsTheProbes) {
    icon->object().SetActive(true);
    run(0.6);
    ASSERT_NE(tile(), nullptr);
    scene().destroy(scene().find("IconSpot"));
    run(1.0);
    EXPECT_FALSE(icon->shown());
    EXPECT_EQ(tile(), nullptr) << "no tile without a place to put it";
    // The watcher is still alive, so an empty list means its loop ended by itself, not along with
    // its owner.
    EXPECT_TRUE(engine->scheduler().runningNames(watcher).empty());
}

}  // namespace
}  // namespace zn::test
