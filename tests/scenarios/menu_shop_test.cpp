// Buying characters and weapons with coins on the menu's shop screens: the exact price,
// one coin short, a double tap on the confirmation, damaged ownership keys, and the weapon
// screen that always opens on the hammer.
#include <gtest/gtest.h>

#include "tests/scenarios/MenuRun.h"

namespace zn::test {
namespace {

// Play at 3.5 shows the character screen at 7.5 (the move ends at 8.5); its SELECT at 9
// the weapon screen at 13.
constexpr const char* kToCharacters = R"({"at": 3.5, "press": "PlayButton"}
)";
// The press at 9.0 comes after the first move has ended at 8.5. The text ends with a newline, so a
// test can append its own events directly; those for the weapon screen have to be later than 13.
constexpr const char* kToWeapons = R"({"at": 3.5, "press": "PlayButton"}
{"at": 9.0, "press": "GoButton"}
)";

// A case shared by the character and the weapon test, which works because both items cost 1500.
struct Purchase {
    const char* name;
    int balance;
    int confirmations;  // presses of the confirm button in one frame
    // Also tells which popup the buy button opens: the confirmation when true, the one about too
    // few coins when false.
    bool bought;
    int balanceAfter;
};
// 1500 - 1500 leaves 0, so a balance equal to the price is enough. The double tap starts with 3000
// on purpose: that would pay twice, so a second charge would leave 0 and not the expected 1500.
const Purchase kPurchases[] = {
    {"exactly the price", 1500, 1, true, 0},
    {"one coin short", 1499, 1, false, 1499},
    {"a double tap on the confirmation", 3000, 2, true, 1500},
};

// The purchase has two steps: the buy button compares the balance with the price and picks a
// popup, and the confirm button charges the coins. The three dumps are taken before the first,
// between the two, and after both.
TEST(MenuShop, BuyingTheSecondCharacter) {
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(p.name);
        MenuRun m;
        m.store().SetInt("EarnedCoins", p.balance);
        std::string script = std::string(kToCharacters) + R"({"at": 8.0, "press": "CSright"}
{"at": 8.5, "dump": ["Mainmenu.MainMenuController.CharSelected", "charBuy2.active", "GoButton.Button.interactable", "Mainmenu/CSPanel/charBuy2/Label.Text.text"]}
{"at": 8.6, "press": "charBuy2"}
{"at": 8.9, "dump": ["purchasePopup.active", "NotEnoughCoins.active", "purchasePriceText.Text.text"]}
)";
        // Every press has the same time, 9.0, so two of them arrive before the popup has had a
        // frame to close. The case with 1499 coins presses confirm too, although its popup is not
        // up, and must not buy anything.
        for (int i = 0; i < p.confirmations; ++i) script += R"({"at": 9.0, "press": "ConfirmCharacterButton"}
)";
        script += R"({"at": 9.5, "dump": ["prefs.Character2", "prefs.EarnedCoins", "prefs.SelectedCharacter", "earnedCoinsText.Text.text", "coinsMaintext.Text.text", "GoButton.Button.interactable", "charBuy2.active", "purchasePopup.active"]}
{"at": 9.6, "quit": true})";
        ASSERT_EQ(m.run(script), 0);
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["Mainmenu.MainMenuController.CharSelected"], 2);
        EXPECT_EQ(d[0]["charBuy2.active"], true);
        EXPECT_EQ(d[0]["GoButton.Button.interactable"], false) << "a locked character cannot be taken";
        EXPECT_EQ(d[0]["Mainmenu/CSPanel/charBuy2/Label.Text.text"], "UNLOCK  1500") << "the label shows what the button charges";
        EXPECT_EQ(d[1]["purchasePopup.active"], p.bought);
        EXPECT_EQ(d[1]["NotEnoughCoins.active"], !p.bought);
        if (p.bought) {
            // Checked just when the confirmation opened, since nothing is promised about its text
            // otherwise.
            EXPECT_EQ(d[1]["purchasePriceText.Text.text"], "Unlock this Zanter for 1500 coins?");
        }
        EXPECT_EQ(d[2]["prefs.EarnedCoins"], p.balanceAfter);
        // The labels on the character screen and on the main menu have to follow the stored
        // balance at once, without a change of screen.
        EXPECT_EQ(d[2]["earnedCoinsText.Text.text"], std::to_string(p.balanceAfter));
        EXPECT_EQ(d[2]["coinsMaintext.Text.text"], std::to_string(p.balanceAfter));
        if (p.bought) {
            // Ownership is written as 0; a key that is absent, as in the failed case below, means
            // not bought.
            EXPECT_EQ(d[2]["prefs.Character2"], 0);
            // A bought character is also taken into play straight away, which is why SELECT is on
            // in the next check.
            EXPECT_EQ(d[2]["prefs.SelectedCharacter"], 2);
            EXPECT_EQ(d[2]["GoButton.Button.interactable"], true);
            EXPECT_EQ(d[2]["charBuy2.active"], false);
        } else {
            EXPECT_TRUE(d[2]["prefs.Character2"].is_null());
            // Looking at the locked character 2 has not changed the choice: character 1 is still
            // the one stored.
            EXPECT_EQ(d[2]["prefs.SelectedCharacter"], 1);
        }
        // One event per sale, so the double tap must not report two, and a refused purchase
        // reports none.
        EXPECT_EQ(m.analytics("PurchaseEvents"),
                  p.bought ? std::vector<std::string>{"PurchaseEvents PurchaseSuccessful UnlockCharacter-2"}
                           : std::vector<std::string>{});
    }
}

// The same cases as for characters, run on the weapon screen's own popups, labels and keys.
TEST(MenuShop, BuyingTheFourthWeapon) {
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(p.name);
        MenuRun m;
        m.store().SetInt("EarnedCoins", p.balance);
        // The screen opens on weapon 1, so three presses to the right show weapon 4. They start at
        // 13.5, after the screen has come in at 13.
        std::string script = std::string(kToWeapons) + R"({"at": 13.5, "press": "WSright"}
{"at": 13.8, "press": "WSright"}
{"at": 14.1, "press": "WSright"}
{"at": 14.5, "dump": ["Mainmenu.MainMenuController.WeaponSelected", "weaponBuy4.active", "Weaponbutton.Button.interactable", "w4.active", "Mainmenu/WSPanel/weaponBuy4/Label.Text.text"]}
{"at": 14.6, "press": "weaponBuy4"}
{"at": 14.9, "dump": ["purchaseWeaponPopup.active", "WeaponNotEnoughCoins.active"]}
)";
        for (int i = 0; i < p.confirmations; ++i) script += R"({"at": 15.0, "press": "ConfirmWeaponButton"}
)";
        script += R"({"at": 15.5, "dump": ["prefs.Weapon4", "prefs.EarnedCoins", "prefs.SelectedWeapon", "earnedCoinsWeaponText.Text.text", "Weaponbutton.Button.interactable"]}
{"at": 15.6, "quit": true})";
        ASSERT_EQ(m.run(script), 0);
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["Mainmenu.MainMenuController.WeaponSelected"], 4);
        EXPECT_EQ(d[0]["w4.active"], true);
        EXPECT_EQ(d[0]["weaponBuy4.active"], true);
        EXPECT_EQ(d[0]["Weaponbutton.Button.interactable"], false);
        EXPECT_EQ(d[0]["Mainmenu/WSPanel/weaponBuy4/Label.Text.text"], "UNLOCK  1500");
        EXPECT_EQ(d[1]["purchaseWeaponPopup.active"], p.bought);
        EXPECT_EQ(d[1]["WeaponNotEnoughCoins.active"], !p.bought);
        EXPECT_EQ(d[2]["prefs.EarnedCoins"], p.balanceAfter);
        EXPECT_EQ(d[2]["earnedCoinsWeaponText.Text.text"], std::to_string(p.balanceAfter));
        // A bought weapon becomes the selected one; after a refusal the selection stays on the
        // hammer, weapon 1, where the screen opened.
        EXPECT_EQ(d[2]["prefs.SelectedWeapon"], p.bought ? 4 : 1);
        EXPECT_EQ(d[2]["Weaponbutton.Button.interactable"], p.bought);
        if (p.bought) EXPECT_EQ(d[2]["prefs.Weapon4"], 0);
        else EXPECT_TRUE(d[2]["prefs.Weapon4"].is_null());
        EXPECT_EQ(m.analytics("PurchaseEvents"),
                  p.bought ? std::vector<std::string>{"PurchaseEvents PurchaseSuccessful UnlockWeapon-4"}
                           : std::vector<std::string>{});
    }
}

TEST(MenuShop, TheWeaponScreenOpensOnTheHammerOnEveryVisitAndPagesToItsEnds) {
    MenuRun m;
    // Weapon 5 is owned as well as selected, so the hammer that comes up is not explained by a
    // selection that had to be refused.
    m.store().SetInt("Weapon5", 0);
    m.store().SetInt("SelectedWeapon", 5);
    std::string script = std::string(kToWeapons) + R"({"at": 13.2, "dump": ["Mainmenu.MainMenuController.WeaponSelected", "w1.active", "prefs.SelectedWeapon", "WSleft.active", "WSright.active"]}
)";
    // Right four times to the owned weapon 5, then three more to the end.
    double at = 13.3;
    // Presses at 13.3, 13.6, 13.9 and 14.2 go from weapon 1 to 5, before the dump at 14.6.
    for (int i = 0; i < 4; ++i, at += 0.3) script += R"({"at": )" + std::to_string(at) + R"(, "press": "WSright"}
)";
    script += R"({"at": 14.6, "dump": ["Mainmenu.MainMenuController.WeaponSelected", "prefs.SelectedWeapon", "Weaponbutton.Button.interactable", "WSleft.active"]}
)";
    at = 14.7;
    // From 5, three presses reach weapon 8 and the fourth, at 15.6, tries to go past it.
    for (int i = 0; i < 4; ++i, at += 0.3) script += R"({"at": )" + std::to_string(at) + R"(, "press": "WSright"}
)";
    // The back press at 16.5 needs one second and the SELECT at 18.0 four, so the weapon screen is
    // in again at 22.0 and is read at 22.2.
    script += R"({"at": 16.2, "dump": ["Mainmenu.MainMenuController.WeaponSelected", "WSright.active", "prefs.SelectedWeapon"]}
{"at": 16.5, "press": "WSBackButton"}
{"at": 18.0, "press": "GoButton"}
{"at": 22.2, "dump": ["Mainmenu.MainMenuController.WeaponSelected", "w8.active", "prefs.SelectedWeapon"]}
)";
    at = 22.3;
    // Seven presses lead from weapon 8 to 1 and the eighth tries the left end. The last one falls
    // at 24.4, before the dump at 25.0.
    for (int i = 0; i < 8; ++i, at += 0.3) script += R"({"at": )" + std::to_string(at) + R"(, "press": "WSleft"}
)";
    script += R"({"at": 25.0, "dump": ["Mainmenu.MainMenuController.WeaponSelected", "WSleft.active", "WSright.active", "prefs.SelectedWeapon"]}
{"at": 25.1, "quit": true})";
    ASSERT_EQ(m.run(script), 0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0]["Mainmenu.MainMenuController.WeaponSelected"], 1);
    EXPECT_EQ(d[0]["w1.active"], true);
    EXPECT_EQ(d[0]["prefs.SelectedWeapon"], 1) << "the hammer until the player pages to weapon 5";
    EXPECT_EQ(d[0]["WSleft.active"], false);
    EXPECT_EQ(d[0]["WSright.active"], true);
    EXPECT_EQ(d[1]["Mainmenu.MainMenuController.WeaponSelected"], 5);
    // Paging onto an owned weapon selects it with no further press, unlike the locked ones that
    // follow.
    EXPECT_EQ(d[1]["prefs.SelectedWeapon"], 5);
    EXPECT_EQ(d[1]["Weaponbutton.Button.interactable"], true);
    EXPECT_EQ(d[1]["WSleft.active"], true);
    EXPECT_EQ(d[2]["Mainmenu.MainMenuController.WeaponSelected"], 8) << "the pager stops at the last weapon";
    EXPECT_EQ(d[2]["WSright.active"], false);
    EXPECT_EQ(d[2]["prefs.SelectedWeapon"], 5) << "locked weapons are never taken into play";
    // Back to the characters and forward again within the same visit of the scene: the
    // weapon shown is the one left on display.
    EXPECT_EQ(d[3]["Mainmenu.MainMenuController.WeaponSelected"], 8);
    EXPECT_EQ(d[3]["w8.active"], true);
    EXPECT_EQ(d[4]["Mainmenu.MainMenuController.WeaponSelected"], 1);
    EXPECT_EQ(d[4]["WSleft.active"], false);
    EXPECT_EQ(d[4]["WSright.active"], true);
    // Paging left passes the owned weapon 5 again, but the selection ends on the hammer because
    // that is the owned weapon on display.
    EXPECT_EQ(d[4]["prefs.SelectedWeapon"], 1);
}

// Each key holds a different kind of damage: a negative balance, text where a number belongs, a
// number that is too large, one below zero, and a selection out of range. The run pages through
// the three damaged characters and then tries to buy the last one.
TEST(MenuShop, DamagedStoreValuesNeverHandOutCoinsOrItems) {
    MenuRun m;
    m.store().SetInt("EarnedCoins", -500);
    m.store().SetString("Character2", "owned!");
    m.store().SetInt("Character3", 7);
    m.store().SetInt("Character4", -1);
    m.store().SetInt("SelectedCharacter", 0);
    // At 9.8 the script calls the method behind a successful purchase directly, with no
    // confirmation open. Paging left and right afterwards leaves character 4 and returns to it, so
    // an ownership wrongly granted would have the chance to show in the last dump.
    std::string script = std::string(kToCharacters) + R"({"at": 7.8, "dump": ["coinsMaintext.Text.text", "Mainmenu.MainMenuController.CharSelected", "prefs.SelectedCharacter"]}
{"at": 8.0, "press": "CSright"}
{"at": 8.4, "dump": ["GoButton.Button.interactable", "charBuy2.active"]}
{"at": 8.5, "press": "CSright"}
{"at": 8.9, "dump": ["GoButton.Button.interactable"]}
{"at": 9.0, "press": "CSright"}
{"at": 9.4, "dump": ["GoButton.Button.interactable", "mask.active"]}
{"at": 9.5, "press": "charBuy4"}
{"at": 9.7, "dump": ["NotEnoughCoins.active", "purchasePopup.active"]}
{"at": 9.8, "call": "Mainmenu.MainMenuController.buyCharSuccessful"}
{"at": 9.9, "press": "CSleft"}
{"at": 10.3, "press": "CSright"}
{"at": 10.8, "dump": ["prefs.EarnedCoins", "prefs.Character4", "prefs.SelectedCharacter"]}
{"at": 10.9, "quit": true})";
    ASSERT_EQ(m.run(script), 0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0]["coinsMaintext.Text.text"], "0") << "a negative balance reads as none";
    EXPECT_EQ(d[0]["Mainmenu.MainMenuController.CharSelected"], 1) << "an impossible character is pulled into range";
    // Dumps 1, 2 and 3 belong to characters 2, 3 and 4, with the text, the 7 and the -1. None of
    // these is the 0 that means owned.
    for (size_t i : {1u, 2u, 3u}) EXPECT_EQ(d[i]["GoButton.Button.interactable"], false) << "garbage is locked: " << i;
    EXPECT_EQ(d[1]["charBuy2.active"], true);
    EXPECT_EQ(d[3]["mask.active"], true);
    // The -500 counts as 0 coins, which is below the price of 1500, so the confirmation does not
    // open.
    EXPECT_EQ(d[4]["NotEnoughCoins.active"], true);
    EXPECT_EQ(d[4]["purchasePopup.active"], false);
    EXPECT_EQ(d[5]["prefs.EarnedCoins"], -500) << "the store keeps what it held; nothing was charged";
    EXPECT_EQ(d[5]["prefs.Character4"], -1);
    // The balance is read again for the labels and for the purchase, but the warning must not be
    // repeated each time.
    EXPECT_EQ(m.logCount("\"EarnedCoins\" holds -500"), 1) << "logged once";
    EXPECT_EQ(m.logCount("\"Character3\" holds 7"), 1);
    EXPECT_EQ(m.logCount("\"Character2\" holds the text"), 1);
    EXPECT_TRUE(m.analytics("PurchaseEvents").empty());

    // A played character that was never bought is not played.
    MenuRun locked;
    // The number 4 is within range, but there is no Character4 key, so this checks ownership and
    // not the range. The second MenuRun has a store of its own, without the damaged keys above.
    locked.store().SetInt("SelectedCharacter", 4);
    ASSERT_EQ(locked.run(std::string(kToCharacters) + R"({"at": 8.6, "dump": ["Mainmenu.MainMenuController.CharSelected", "prefs.SelectedCharacter", "CSleft.active", "char1.active"]}
{"at": 8.7, "quit": true})"),
              0);
    auto l = locked.dumps();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]["Mainmenu.MainMenuController.CharSelected"], 1);
    // Here the fallback is written back to the store, unlike the damaged balance, which was left
    // as it was.
    EXPECT_EQ(l[0]["prefs.SelectedCharacter"], 1);
    EXPECT_EQ(l[0]["CSleft.active"], false);
    EXPECT_EQ(l[0]["char1.active"], true);
    // The log gives the reason in brackets, which sets this case apart from a number that is out
    // of range.
    EXPECT_EQ(locked.logCount("\"SelectedCharacter\" holds 4 (not owned)"), 1);
}

}  // namespace
}  // namespace zn::test
