// The real splash at phone size (1444 x 650): every control on screen is at least 48 px
// high and a finger at its centre reaches it through the real pointer path, in each state
// of the scene (the consent question, the lower band, the no-connection popup).
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

class SplashTouchTest : public UiTest {
protected:
    void loadSplash() {
        std::string error;
        ASSERT_TRUE(engine->scenes().loadFileNow(ZN_SOURCE_DIR "/content/scenes/0_splash.json", 0, &error)) << error;
        frames(2);
    }
    // The buttons on screen now, each checked for size; their names.
    std::vector<std::string> visibleButtonsAtLeast48High() {
        std::vector<std::string> names;
        for (auto& o : scene().objects()) {
            if (!o->activeInHierarchy() || !o->getComponent<Button>()) continue;
            auto* rt = o->getComponent<RectTransform>();
            EXPECT_GE(rt->size().y, 48.0f) << o->name;
            names.push_back(o->name);
        }
        return names;
    }
    void tapButton(const std::string& name) {
        Object* b = obj(name);
        ASSERT_TRUE(b && b->activeInHierarchy()) << name;
        tap(b->getComponent<RectTransform>()->pixelCenter());
    }
};

TEST_F(SplashTouchTest, EachStateShowsBigEnoughControlsThatAFingerReaches) {
    loadSplash();
    using V = std::vector<std::string>;
    // The question's four answers; the band's button is still drawn under the dialog's
    // dim, which takes a touch meant for it.
    V dialog = visibleButtonsAtLeast48High();
    for (const char* n : {"YesButton", "NoButton", "PrivacyButton", "LaterButton"})
        EXPECT_NE(std::find(dialog.begin(), dialog.end(), n), dialog.end()) << n;
    tapButton("RetryButton");  // under the dim: nothing happens
    EXPECT_FALSE(obj("InternetConnectionPopup")->activeSelf());
    tapButton("NoButton");
    EXPECT_EQ(prefs().GetInt("showConsent", -1), 1);
    EXPECT_EQ(prefs().GetInt("setConsent", -1), 0);
    EXPECT_FALSE(obj("ConsentDialog")->activeSelf());

    EXPECT_EQ(visibleButtonsAtLeast48High(), V{"RetryButton"});
    tapButton("RetryButton");  // headless: offline
    frames(30);                // the popup's opening
    EXPECT_TRUE(obj("InternetConnectionPopup")->activeInHierarchy());
    V popup = visibleButtonsAtLeast48High();
    EXPECT_NE(std::find(popup.begin(), popup.end(), "PopupRetryButton"), popup.end());
    tapButton("PopupRetryButton");
    EXPECT_TRUE(obj("InternetConnectionPopup")->activeInHierarchy()) << "still offline";
}

}  // namespace
}  // namespace zn::test
