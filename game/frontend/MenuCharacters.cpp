// The character screen: paging through the six characters on the turntable, their stats
// bars, buying a locked one with coins, and the one-time popup that presents character 6.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/PropertyTweens.h"
#include "game/frontend/MainMenuController.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/services/AnalyticsEvents.h"

namespace zn {
namespace {

// The character model slides sideways between its rest place and an off-stage side.
constexpr float kCharX = 107.02f, kCharY = 15.746f;
// Only the third coordinate changes in a slide: 139.85 is centre stage, and the two off-stage
// places lie a little under one unit to either side.
constexpr float kCharRest = 139.85f, kOffRight = 140.8158f, kOffLeft = 138.99f;
// Numbers up to this one slide the zanter model and pick a variant from allCharacters; the number
// above it uses femaleZanter instead.
constexpr int kLastMale = 5;

// Turns a character number, counted from 1, into a list entry. Number 0, or 6 in a list of five,
// gives null instead of reading outside the list.
Object* at(const std::vector<Object*>& list, int number) {
    return number >= 1 && number <= int(list.size()) ? list[size_t(number - 1)] : nullptr;
}

}  // namespace

// Reuses the model's own PositionTween, so a model without one stays where it is. The end points
// are set before Restart so that the new run uses them.
void MainMenuController::slide(Object* model, Vec3 from, Vec3 to) {
    if (!model) return;
    auto* tween = model->getComponent<PositionTween>();
    if (!tween) return;
    tween->from = from;
    tween->to = to;
    tween->Restart();
    tween->setEnabled(true);
}

void MainMenuController::NextCharacter() {
    // The running sequence changes CharSelected only after its waits, so a second press is dropped
    // rather than letting two sequences step the number and move the models together.
    if (isSequenceRunning(slideChar_)) return;
    click();
    value = 0;
    isLerpChar = false;
    slideChar_ = startSequence(tweenRestarting(), "tweenRestarting");
}

void MainMenuController::PreviousCharacter() {
    if (isSequenceRunning(slideChar_)) return;
    click();
    value = 0;
    isLerpChar = false;
    slideChar_ = startSequence(tweenPlayReserve(), "tweenPlayReserve");
}

namespace {
// Hides every variant and every buy button while the model is off stage. All six buy
// buttons go: one left up would offer the previous character's price on this one.
void clearStage(MainMenuController& m) {
    access::hide(m.nose);
    access::hide(m.mask);
    for (Object* c : m.allCharacters) access::hide(c);
    for (Object* b : m.Character_BuyButton) access::hide(b);
}
}  // namespace

// Slides the model out to the right, clears the stage after 0.1 s, and after another 0.1 s starts
// the slide in from the left. The number changes only then, so the stats, name and buy button
// switch with the new arrival.
Sequence MainMenuController::tweenRestarting() {
    if (CharSelected > kLastMale) access::show(femaleZanter);
    slide(CharSelected > kLastMale ? femaleZanter : zanter, {kCharX, kCharY, kCharRest}, {kCharX, kCharY, kOffRight});
    co_await wait(0.1f);
    if (CharSelected >= 1) access::show(CSleft);
    clearStage(*this);
    co_await wait(0.1f);
    slide(CharSelected > kLastMale ? femaleZanter : zanter, {kCharX, kCharY, kOffLeft}, {kCharX, kCharY, kCharRest});
    // A step from 5 gives 6, and at 6 the number stays put.
    if (CharSelected <= kLastMale) ++CharSelected;
    if (CharSelected == keys::kCharacterCount) access::hide(CSright);
    DisplaySelectedCharacter();
}

// The mirror of tweenRestarting: out to the left, in from the right, with the number stopping at
// 1.
Sequence MainMenuController::tweenPlayReserve() {
    slide(CharSelected > kLastMale ? femaleZanter : zanter, {kCharX, kCharY, kCharRest}, {kCharX, kCharY, kOffLeft});
    co_await wait(0.1f);
    if (CharSelected <= keys::kCharacterCount) access::show(CSright);
    clearStage(*this);
    co_await wait(0.1f);
    slide(CharSelected > kLastMale ? femaleZanter : zanter, {kCharX, kCharY, kOffRight}, {kCharX, kCharY, kCharRest});
    if (CharSelected > 1) --CharSelected;
    if (CharSelected == 1) access::hide(CSleft);
    DisplaySelectedCharacter();
}

// Shows the current character but does not hide the other variants, so a change of number relies
// on clearStage having run first.
void MainMenuController::DisplaySelectedCharacter() {
    if (CharSelected <= kLastMale) {
        access::show(at(allCharacters, CharSelected));
        access::hide(femaleZanter);
    } else {
        access::show(femaleZanter);
    }
    // Characters other than 1 and 4 leave nose and mask as they are, which after clearStage means
    // hidden.
    if (CharSelected == 1) {
        access::show(nose);
        access::hide(mask);
    } else if (CharSelected == 4) {
        access::hide(nose);
        access::show(mask);
    }
    if (CharSelected >= 1 && CharSelected <= int(characterNames.size()))
        access::setText(characterNameText, characterNames[size_t(CharSelected - 1)]);
    value = 0;
    isLerpChar = true;
    Object* buy = at(Character_BuyButton, CharSelected);
    if (!keys::readOwned(keys::characterKey(CharSelected))) {
        access::show(buy);
        setInteractable(GoButton, false);
    } else {
        // An owned character cancels any open offer, so a late confirmation finds no price to
        // charge.
        access::hide(purchasePopup);
        pendingCharPrice_ = -1;
        access::hide(buy);
        setInteractable(GoButton, true);
        // Written for owned characters only: paging past a locked one leaves the stored choice at
        // the last owned character shown.
        keys::write(keys::SelectedCharacter, CharSelected);
    }
    access::hide(at(Character_BuyButton, 1));
}

// Only opens the confirmation; the coins are taken in buyCharSuccessful. A balance equal to the
// price is enough: 500 coins open the popup for a price of 500, 499 do not.
void MainMenuController::BuyCharacter(int price) {
    click();
    if (price < 0) {
        logWarn("menu: a character price of ", price, " is not a price");
        return;
    }
    if (keys::readOwned(keys::characterKey(CharSelected))) return;  // nothing to buy here
    if (EarnedCoins < price) {
        access::show(NotEnoughCoins);
        return;
    }
    buyChar = price;
    pendingCharPrice_ = price;
    access::setText(purchasePriceText, "Unlock this Zanter for " + std::to_string(price) + " coins?");
    access::show(purchasePopup);
}

void MainMenuController::buyCharSuccessful() {
    // One charge per confirmation: a second tap, or one after the popup closed, finds
    // nothing pending; the balance is checked again against the store.
    if (pendingCharPrice_ < 0) return;
    const int price = pendingCharPrice_;
    // Cleared before the checks below, so a refused purchase also leaves nothing pending.
    pendingCharPrice_ = -1;
    click();
    const std::string key = keys::characterKey(CharSelected);
    const int balance = storedCoins();
    if (keys::readOwned(key) || balance < price) {
        access::hide(purchasePopup);
        if (balance < price) access::show(NotEnoughCoins);
        return;
    }
    // The balance covers the price here, so the new total cannot go below zero: 800 coins less 300
    // leaves 500.
    prefs().SetInt(key, keys::kOwned);
    keys::write(keys::EarnedCoins, balance - price);
    UpdateCoins();
    // Runs after the key is written, so it reads the character as owned, hides its buy button,
    // enables GoButton and stores it as the selected one.
    DisplaySelectedCharacter();
    access::hide(purchasePopup);
    events::sendEvent(events::PurchaseEvents, events::PurchaseSuccessful, events::unlockCharacterValue(CharSelected));
    // A purchase is worth keeping a last good copy of the store for.
    prefs().saveBackup();
}

void MainMenuController::CloseCharacterPopups() {
    click();
    pendingCharPrice_ = -1;
    access::hide(purchasePopup);
    access::hide(NotEnoughCoins);
}

void MainMenuController::CharacterPopup(float delay) {
    // The stored flag keeps the popup to one showing; the sequence check covers the delay, when
    // the flag is not yet written.
    if (keys::read(keys::NewCharcterOpen) != 0 || isSequenceRunning(popupWait_)) return;
    popupWait_ = startSequence(waitforCharacterPopupOpen(delay), "waitforCharacterPopupOpen");
}

Sequence MainMenuController::waitforCharacterPopupOpen(float delay) {
    co_await wait(delay);
    access::show(camera_Character);
    access::show(popupCharacter);
    keys::write(keys::NewCharcterOpen, 1);
}

void MainMenuController::Newcharacteropen() {
    if (busy()) return;
    animateItems(MMItems);
    access::hide(popupCharacter);
    access::hide(camera_Character);
    setAmbient(kSelectionAmbient);
    access::hide(Scenes_objects);
    access::show(spritblack);
    // Starting from 5 lets NextCharacter make its usual step and land on 6, the character the
    // popup presents.
    CharSelected = kLastMale;
    NextCharacter();
    access::show(CSPanel);
    access::hide(MMPanel);
}

void MainMenuController::CloseNewCharacterPopup() {
    click();
    access::hide(popupCharacter);
    access::hide(camera_Character);
}

}  // namespace zn
