/*
 * Runs as a state machine driven by the active scene: splash, menu, level, then the menu again,
 * with playedLevel_ telling the two menu visits apart. Each frame makes at most one tap, and all
 * taps go through tapWhenShown(), which shares one time gap between them. The level itself is left
 * to a LevelBot created in the level's scene, whose result is polled here. end() closes the run
 * once, with success or a reason.
 */
#include "game/bot/DemoBot.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/bot/LevelBot.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/level/SceneMap.h"

namespace zn {

void DemoBot::describe(Type<DemoBot>& t) {
    t.field("menuPath", &DemoBot::menuPath)
        .field("coinsLabel", &DemoBot::coinsLabel)
        .field("level2Lock", &DemoBot::level2Lock)
        .field("tapGap", &DemoBot::tapGap)
        .field("menuPatience", &DemoBot::menuPatience);
}
ZN_COMPONENT(DemoBot)

namespace {
bool shown(const Object* o) { return o && o->activeInHierarchy() && !o->destroyed(); }
// On screen and, for a button, taking presses (not greyed out).
bool ready(Object* o) {
    if (!shown(o)) return false;
    auto* b = o->getComponent<Button>();
    return !b || b->interactable;
}
}  // namespace

// The run spans several scenes, so the bot's object has to outlive each scene change.
void DemoBot::Awake() { scenes().dontDestroyOnLoad(object()); }

bool DemoBot::tapWhenShown(const std::string& name) {
    // Unscaled time keeps the gap running when the game's time scale is zero. After a tap at 10.0
    // s the next is possible from 10.6 s with the default gap.
    if (time().unscaledTime - lastTap_ < tapGap) return false;
    Object* o = scenes().find(name);
    if (!ready(o)) return false;
    PointerEvent ev;
    // The whole press goes to each enabled handler on this object itself; its children get
    // nothing.
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) {
            h->onPointerDown(ev);
            h->onPointerUp(ev);
            h->onPointerClick(ev);
        }
    lastTap_ = time().unscaledTime;
    // Retries of the same control are logged once, until another control is tapped.
    if (name != lastTapped_) logInfo("bot: tap ", name);
    lastTapped_ = name;
    return true;
}

void DemoBot::Update() {
    if (ended_) return;
    // Comes before the scene's own step, so an ad's close button gets the tap first.
    if (tapWhenShown("HouseAdClose")) return;
    const int index = scenes().activeIndex();
    if (index == scenemap::kSplash) {
        tapWhenShown("YesButton");
    } else if (index == scenemap::kMainMenu && !playedLevel_) {
        if (menuPath.empty()) return end(false, "no way through the menu is known");
        // A screen still moving in ignores taps, so the bot taps the step's button again
        // until the next step's button is there to take one.
        if (menuStep_ + 1 < menuPath.size() && ready(scenes().find(menuPath[menuStep_ + 1]))) ++menuStep_;
        // On the last step there is no next button to wait for, so it is tapped until the scene
        // changes.
        tapWhenShown(menuPath[menuStep_]);
    } else if (scenemap::isLevelScene(index)) {
        inLevel();
    } else if (index == scenemap::kMainMenu) {
        backInMenu();
    }
}

void DemoBot::inLevel() {
    // Looked up by id each frame rather than kept as a pointer, which would dangle once the bot is
    // destroyed with its scene.
    auto* bot = static_cast<LevelBot*>(findLiveComponent(levelBot_));
    if (!bot) {
        if (playedLevel_) return;  // between the level's end and the menu
        Object* o = activeScene()->createObject("Bot");
        bot = o->addComponent<LevelBot>();
        bot->quitWhenDone = false;
        levelBot_ = bot->id();
        // Set as soon as the bot is created: it prevents a second LevelBot and sends the next menu
        // visit to backInMenu().
        playedLevel_ = true;
        return;
    }
    if (!bot->finished()) return;
    if (!bot->failure().empty()) return end(false, bot->failure());
    tapWhenShown("CompleteMenuButton");
}

void DemoBot::backInMenu() {
    const double now = time().unscaledTime;
    // Starts the patience clock on the first frame back; -1 means not yet back.
    if (menuBackSince_ < 0) menuBackSince_ = now;
    const int coins = prefs().GetInt(keys::EarnedCoins.name, 0);
    const int unlocked = prefs().GetInt(keys::LevelsUnlocked.name, 0);
    Object* label = coinsLabel.empty() ? nullptr : scenes().find(coinsLabel);
    // A lock that is not found counts as open, as does one that is inactive.
    Object* lock = level2Lock.empty() ? nullptr : scenes().find(level2Lock, true);
    const bool labelShows = shown(label) && access::getText(label).find("1000") != std::string::npos;
    const bool levelOpen = !lock || !lock->activeInHierarchy();
    // The saved values and what the menu displays must both agree, so a reward saved but not yet
    // drawn keeps the bot waiting.
    if (coins == 1000 && unlocked == 2 && labelShows && levelOpen) {
        std::printf("bot: the menu shows %s coins and level 2 unlocked at %.1f s of real time\n",
                    access::getText(label).c_str(), now);
        std::fflush(stdout);
        return end(true, "");
    }
    if (now - menuBackSince_ > menuPatience)
        end(false, str("back in the menu: \"EarnedCoins\" ", coins, ", \"LevelsUnlocked\" ", unlocked, ", ",
                       coinsLabel, " shows \"", label ? access::getText(label) : std::string("(none)"), "\"",
                       levelOpen ? "" : ", level 2 still locked"));
}

// Setting ended_ first makes later Update() calls return at once, so the quit is requested only
// once.
void DemoBot::end(bool ok, const std::string& why) {
    ended_ = true;
    if (ok) Engine::current().requestQuit(0, "bot: demo complete");
    else Engine::current().requestQuit(1, "bot: " + why);
}

}  // namespace zn
