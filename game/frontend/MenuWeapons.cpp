// The weapon screen: paging through the eight weapons on their stand, the four stats bars,
// and buying a locked weapon with coins. The screen always opens on the hammer: the
// weapon taken into play is the one last displayed while owned.
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/frontend/MainMenuController.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/services/AnalyticsEvents.h"

namespace zn {
namespace {

// The weapon stand slides sideways between its rest place and an off-stage side.
constexpr float kWeaponX = 105.05f, kWeaponY = 17.58f;
// The slide runs along the third coordinate while x and y stay fixed. The next weapon leaves
// towards kOffRight and enters from kOffLeft; the previous one does the reverse.
constexpr float kWeaponRest = 139.79f, kOffRight = 140.8158f, kOffLeft = 138.99f;

// Weapon numbers start at 1 while the lists start at 0, so weapon 1 is list[0]. A number outside
// the list gives null.
Object* at(const std::vector<Object*>& list, int number) {
    return number >= 1 && number <= int(list.size()) ? list[size_t(number - 1)] : nullptr;
}

void clearStand(MainMenuController& m) {
    for (Object* w : m.allWeapon) access::hide(w);
    for (Object* b : m.Weapon_BuyButton) access::hide(b);
}

}  // namespace

void MainMenuController::Nextweapon() {
    // One handle guards both directions, so a second tap during a slide can't change
    // WeaponSelected halfway through.
    if (isSequenceRunning(slideWeapon_)) return;
    click();
    value = 0;
    isLerpWeapon = false;
    slideWeapon_ = startSequence(tweenWeaponRestarting(), "tweenWeaponRestarting");
}

void MainMenuController::PreviousWeapon() {
    if (isSequenceRunning(slideWeapon_)) return;
    click();
    value = 0;
    isLerpWeapon = false;
    slideWeapon_ = startSequence(tweenWeaponPlayReserve(), "tweenWeaponPlayReserve");
}

// The stand is emptied before the number changes, and DisplaySelectedWeapon comes last to show the
// new weapon and its buy button. At the last weapon the number stays and the same weapon slides
// back in.
Sequence MainMenuController::tweenWeaponRestarting() {
    slide(Weapons, {kWeaponX, kWeaponY, kWeaponRest}, {kWeaponX, kWeaponY, kOffRight});
    co_await wait(0.1f);
    if (WeaponSelected >= 1) access::show(WSleft);
    clearStand(*this);
    if (WeaponSelected < keys::kWeaponCount) ++WeaponSelected;
    if (WeaponSelected == keys::kWeaponCount) access::hide(WSright);
    co_await wait(0.1f);
    slide(Weapons, {kWeaponX, kWeaponY, kOffLeft}, {kWeaponX, kWeaponY, kWeaponRest});
    DisplaySelectedWeapon();
}

Sequence MainMenuController::tweenWeaponPlayReserve() {
    slide(Weapons, {kWeaponX, kWeaponY, kWeaponRest}, {kWeaponX, kWeaponY, kOffLeft});
    co_await wait(0.1f);
    if (WeaponSelected <= keys::kWeaponCount) access::show(WSright);
    clearStand(*this);
    if (WeaponSelected > 1) --WeaponSelected;
    if (WeaponSelected == 1) access::hide(WSleft);
    co_await wait(0.1f);
    slide(Weapons, {kWeaponX, kWeaponY, kOffRight}, {kWeaponX, kWeaponY, kWeaponRest});
    DisplaySelectedWeapon();
}

void MainMenuController::DisplaySelectedWeapon() {
    access::show(at(allWeapon, WeaponSelected));
    // The animator parameter counts from 0, so weapon 1 sets "gun" to 0.
    if (Component* anim = access::ofType(Weapons, "Animator", true)) anim->call("SetInteger", {std::string("gun"), WeaponSelected - 1});
    if (WeaponSelected >= 1 && WeaponSelected <= int(weaponNames.size()))
        access::setText(weaponNameText, weaponNames[size_t(WeaponSelected - 1)]);
    value = 0;
    isLerpWeapon = true;
    Object* buy = at(Weapon_BuyButton, WeaponSelected);
    // Returning here leaves the stored SelectedWeapon alone. If weapon 1 is owned and the player
    // pages to a locked weapon 2, the store still holds 1.
    if (!keys::readOwned(keys::weaponKey(WeaponSelected))) {
        access::show(buy);
        setInteractable(Weaponbutton, false);
        return;
    }
    access::hide(purchaseWeaponPopup);
    // -1 means that no purchase awaits confirmation. Showing an owned weapon cancels a pending one
    // along with its popup.
    pendingWeaponPrice_ = -1;
    setInteractable(Weaponbutton, true);
    access::hide(buy);
    keys::write(keys::SelectedWeapon, WeaponSelected);
}

// Charges nothing: it only checks the price and opens the confirmation, leaving the price in
// pendingWeaponPrice_ for buyWeaponSuccessful.
void MainMenuController::BuyWeapon(int price) {
    click();
    if (price < 0) {
        logWarn("menu: a weapon price of ", price, " is not a price");
        return;
    }
    if (keys::readOwned(keys::weaponKey(WeaponSelected))) return;  // nothing to buy here
    if (EarnedCoins < price) {
        access::show(WeaponNotEnoughCoins);
        DisplaySelectedWeapon();
        return;
    }
    buyWeapon = price;
    pendingWeaponPrice_ = price;
    access::setText(purchaseWeaponPriceText, "Unlock this weapon for " + std::to_string(price) + " coins?");
    access::show(purchaseWeaponPopup);
}

void MainMenuController::buyWeaponSuccessful() {
    // One charge per confirmation, checked again against the store (see buyCharSuccessful).
    if (pendingWeaponPrice_ < 0) return;
    const int price = pendingWeaponPrice_;
    // Reset before anything is written, so a second tap on confirm stops at the check above. The
    // local copy keeps the price for the charge below.
    pendingWeaponPrice_ = -1;
    click();
    const std::string key = keys::weaponKey(WeaponSelected);
    const int balance = storedCoins();
    if (keys::readOwned(key) || balance < price) {
        access::hide(purchaseWeaponPopup);
        if (balance < price) access::show(WeaponNotEnoughCoins);
        return;
    }
    // Ownership must be stored before DisplaySelectedWeapon, which reads it back: otherwise the
    // weapon would still show as locked and not be selected. The charge follows; a balance of 500
    // and a price of 300 leave 200.
    prefs().SetInt(key, keys::kOwned);
    DisplaySelectedWeapon();
    keys::write(keys::EarnedCoins, balance - price);
    UpdateCoins();
    access::hide(purchaseWeaponPopup);
    events::sendEvent(events::PurchaseEvents, events::PurchaseSuccessful, events::unlockWeaponValue(WeaponSelected));
    // A purchase is worth keeping a last good copy of the store for.
    prefs().saveBackup();
}

void MainMenuController::CloseWeaponPopups() {
    click();
    pendingWeaponPrice_ = -1;
    access::hide(purchaseWeaponPopup);
    access::hide(WeaponNotEnoughCoins);
}

}  // namespace zn
