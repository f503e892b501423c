/*
 * Drives a simulated ad network through initialisation, loading, showing and closing, with time
 * that moves only when a test advances it. Calls such as load or close only start something; the
 * outcome arrives through an event on a later poll, so the tests check both before and after
 * pumping frames. The fixture records those events in vectors and reads the network's JSON-lines
 * log back to check what each call reported. Settings have to be changed before the network is
 * built, because they are handed over at that point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/LocalAdNetwork.h"

namespace zn::ads {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A network on a hand-driven clock, with its call log in a fresh folder.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // The network reads this through a lambda on the fixture, so changing it moves the network's
    // time without any sleeping.
    AdClockReading clock{0, 0, 1};
    AdSettings settings;
    fs::path dir;
    std::unique_ptr<LocalAdNetwork> net;
    // Placements are kept in order of arrival. Building a new network does not clear them, so
    // tests that build several clear the list they check.
    std::vector<int> failed, closed, completed;
    int initialised = 0;

    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("zn_ads_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would add old lines to the log.
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings.latency = 1.0f;
        settings.interstitialCloseDelay = 2.0f;
        settings.rewardedSeconds = 5.0f;
    }
    void TearDown() override {
        // The network goes first, while its log folder and the vectors its handlers write to still
        // exist.
        net.reset();
        fs::remove_all(dir);
    }
    // Replaces any earlier network and wires its events to the recorders, but does not initialise
    // it. Networks built in the same test share one log path.
    void make(uint64_t seed = 1) {
        LocalAdNetwork::Options o;
        o.settings = settings;
        o.logPath = (dir / "ads.jsonl").string();
        o.seed = seed;
        o.clock = [this] { return clock; };
        net = std::make_unique<LocalAdNetwork>(o);
        net->interstitialFailedToLoad.subscribe(this, "t", [this](int p) { failed.push_back(p); });
        net->interstitialClosed.subscribe(this, "t", [this](int p) { closed.push_back(p); });
        net->rewardedVideoCompleted.subscribe(this, "t", [this](int p) { completed.push_back(p); });
        net->initializationSucceeded.subscribe(this, "t", [this] { ++initialised; });
    }
    // One frame of `seconds` real time, then the network's pump.
    void frame(double seconds = 1.0 / 60) {
        // The clock moves before the poll, so the pump already sees the new time and frame number.
        clock.t += seconds;
        ++clock.frame;
        net->poll();
    }
    void frames(double seconds) {
        // The small tolerance stops a rounded sum just under the limit from adding a frame:
        // frames(1.1) pumps 11 times, not 12.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) frame(0.1);
    }
    // Pumps 1.1 s, just past the 1 s latency of SetUp. A failed assertion here leaves only this
    // helper, and the calling test carries on.
    void ready() {
        make();
        net->initialize(true);
        frames(1.1);
        ASSERT_TRUE(net->initialized());
    }
    std::vector<json> lines() {
        std::ifstream in(dir / "ads.jsonl");
        std::vector<json> out;
        // A line that is not valid JSON throws here, so reading the log also checks its format.
        for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
        return out;
    }
    std::vector<json> linesFor(const std::string& call) {
        std::vector<json> out;
        for (auto& j : lines())
            if (j["call"] == call) out.push_back(j);
        return out;
    }
};

TEST_F(LocalAdNetworkTest, InitialisationSucceedsAfterLatencyOnThePump) {
    make();
    // This load comes too early on purpose; the log check below expects it to be turned down.
    net->loadInterstitial(27);
    net->initialize(true);
    EXPECT_EQ(initialised, 0) << "never inside the call";
    frame(0.5);
    EXPECT_EQ(initialised, 0);
    // Together with the half second above this makes 1.1 s since the call, past the 1 s latency.
    frames(0.6);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(net->initialized());
    EXPECT_EQ(net->consentGiven(), std::optional<bool>(true));
    net->initialize(true);
    frames(2);
    EXPECT_EQ(initialised, 1) << "a second initialise does not succeed again";
    ASSERT_EQ(linesFor("loadInterstitial").size(), 1u);
    EXPECT_EQ(linesFor("loadInterstitial")[0]["result"], "not initialised");
    EXPECT_EQ(linesFor("initialize")[0]["result"], "consent granted");
}

TEST_F(LocalAdNetworkTest, LoadOutcomeByFillMode) {
    struct Case { FillMode fill; bool available; size_t failures; };
    // Flaky is left out because its outcome depends on the seed; it has its own test.
    for (Case c : {Case{FillMode::Fill, true, 0}, Case{FillMode::NoFill, false, 1}}) {
        SCOPED_TRACE(fillModeName(c.fill));
        failed.clear();
        settings.fill = c.fill;
        ready();
        net->loadInterstitial(27);
        // Under NoFill this load fails as well, but only interstitial failures are recorded, so
        // the expected count stays at one.
        net->loadRewardedVideo(27);
        frame(0.5);
        EXPECT_FALSE(net->isInterstitialAvailable(4)) << "not before the latency";
        EXPECT_FALSE(net->isRewardedVideoAvailable(15));
        frames(0.6);
        // The load named placement 27 and the question names 4: a loaded ad is available to other
        // placements too.
        EXPECT_EQ(net->isInterstitialAvailable(4), c.available);
        EXPECT_EQ(net->isRewardedVideoAvailable(15), c.available);
        EXPECT_EQ(failed.size(), c.failures);
        if (!failed.empty()) {
            EXPECT_EQ(failed[0], 27) << "the failure names the load's placement";
        }
    }
}

TEST_F(LocalAdNetworkTest, ZeroLatencyStillAnswersOnALaterFrame) {
    settings.latency = 0;
    settings.fill = FillMode::NoFill;
    ready();
    // A handler that reloads at once must not loop inside one pump.
    net->interstitialFailedToLoad.subscribe(this, "reload", [this](int) { net->loadInterstitial(27); });
    net->loadInterstitial(27);
    // Even with no latency the failure is not raised inside the load call.
    EXPECT_TRUE(failed.empty());
    frame();
    EXPECT_EQ(failed.size(), 1u);
    frame();
    frame();
    // Each pump delivers one failure, and the handler's reload is answered by the next pump, so
    // three frames give three failures.
    EXPECT_EQ(failed.size(), 3u) << "one failure per frame, retried every time";
}

TEST_F(LocalAdNetworkTest, RepeatedLoadsAreAnsweredOnce) {
    ready();
    net->loadInterstitial(27);
    net->loadInterstitial(27);
    frames(1.1);
    // By now the latency has passed and the ad is waiting, so this load meets a different state
    // than the second one did.
    net->loadInterstitial(27);
    auto loads = linesFor("loadInterstitial");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0]["result"], "loading");
    EXPECT_EQ(loads[1]["result"], "already loading");
    EXPECT_EQ(loads[2]["result"], "already loaded");
    EXPECT_EQ(linesFor("onInterstitialLoaded").size(), 1u);
}

TEST_F(LocalAdNetworkTest, FlakyFillIsMixedAndRepeatsForASeed) {
    settings.fill = FillMode::Flaky;
    auto outcomes = [this](uint64_t seed) {
        failed.clear();
        // A new network with the given seed starts the sequence of outcomes afresh.
        make(seed);
        net->initialize(true);
        frames(1.1);
        std::string seen;
        for (int i = 0; i < 40; ++i) {
            net->loadInterstitial(27);
            frames(1.1);
            bool ok = net->isInterstitialAvailable(27);
            seen += ok ? 'F' : '-';
            // A loaded ad has to be shown and closed, or the next load would find it still there
            // and draw no new outcome. The 2.1 s get past the 2 s close delay.
            if (ok) {
                net->showInterstitial(27);
                frames(2.1);
                net->closeFullScreen();
                frame();
            }
        }
        return seen;
    };
    std::string a = outcomes(7);
    EXPECT_NE(a.find('F'), std::string::npos);
    EXPECT_NE(a.find('-'), std::string::npos);
    EXPECT_EQ(outcomes(7), a);
}

TEST_F(LocalAdNetworkTest, InterstitialClosesOnlyOnceItsButtonShows) {
    ready();
    net->showInterstitial(4);
    EXPECT_EQ(net->fullScreen(), LocalAdNetwork::FullScreen::None) << "nothing loaded, nothing shown";
    net->loadInterstitial(27);
    frames(1.1);
    // Loaded for 27 but shown for 12: the placement given when showing is the one reported, also
    // by the close event.
    net->showInterstitial(12);
    EXPECT_EQ(net->fullScreen(), LocalAdNetwork::FullScreen::Interstitial);
    EXPECT_EQ(net->fullScreenPlacement(), 12);
    EXPECT_FALSE(net->isInterstitialAvailable(12)) << "a shown ad is used up";
    EXPECT_FALSE(net->closeButtonVisible());
    EXPECT_FALSE(net->closeFullScreen());
    frames(2.1);
    EXPECT_TRUE(net->closeButtonVisible());
    EXPECT_TRUE(net->closeFullScreen());
    EXPECT_EQ(net->fullScreen(), LocalAdNetwork::FullScreen::None);
    EXPECT_TRUE(closed.empty()) << "the close event comes on the pump";
    frame();
    EXPECT_EQ(closed, std::vector<int>{12});
}

TEST_F(LocalAdNetworkTest, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    // A negative closeAfter means the test never closes the video itself.
    struct Case { const char* name; double closeAfter; size_t rewards; };
    for (Case c : {Case{"watched", -1, 1}, Case{"closed early", 2.0, 0}}) {
        SCOPED_TRACE(c.name);
        completed.clear();
        ready();
        net->loadRewardedVideo(27);
        frames(1.1);
        net->showRewardedVideo(15);
        EXPECT_EQ(net->fullScreen(), LocalAdNetwork::FullScreen::Rewarded);
        EXPECT_TRUE(net->closeButtonVisible()) << "the player may always leave";
        if (c.closeAfter > 0) {
            frames(c.closeAfter);
            // Two of the five seconds have been played, which leaves three; the tolerance covers
            // the coarse 0.1 s steps.
            EXPECT_NEAR(net->rewardedSecondsLeft(), 3.0f, 0.15f);
            EXPECT_TRUE(net->closeFullScreen());
        }
        // Six seconds outlast the five-second video, so the watched one ends by itself, and the
        // one closed early gets time to show that no late reward comes.
        frames(6);
        EXPECT_EQ(net->fullScreen(), LocalAdNetwork::FullScreen::None);
        EXPECT_EQ(completed.size(), c.rewards);
        if (!completed.empty()) {
            EXPECT_EQ(completed[0], 15);
        }
    }
}

TEST_F(LocalAdNetworkTest, BannersShowHideAndGo) {
    ready();
    auto a = net->createBanner();
    a->show(1);
    EXPECT_EQ(net->visibleBannerPlacements(), std::vector<int>{1});
    a->hide();
    a->hide();  // hiding twice is harmless
    EXPECT_TRUE(net->visibleBannerPlacements().empty());
    auto b = net->createBanner();
    b->show(6);
    EXPECT_EQ(net->bannerViewCount(), 2);
    // Destroying a banner view also takes it off the network's count.
    a.reset();
    EXPECT_EQ(net->bannerViewCount(), 1);
    net->hideAllAds();
    EXPECT_FALSE(b->visible());
    EXPECT_TRUE(net->visibleBannerPlacements().empty());
    net.reset();
    b->show(5);  // the network is gone: nothing happens, nothing breaks
    EXPECT_FALSE(b->visible());
}

TEST_F(LocalAdNetworkTest, EveryCallIsOneJsonLine) {
    // Set before ready(), so that the lines logged during initialisation carry this scene too.
    clock.scene = 3;
    ready();
    net->loadInterstitial(27);
    net->isRewardedVideoAvailable(15);
    auto b = net->createBanner();
    b->show(5);
    auto all = lines();
    ASSERT_GE(all.size(), 5u);
    for (auto& j : all) {
        for (const char* key : {"t", "frame", "scene", "call", "placement", "result"})
            EXPECT_TRUE(j.contains(key)) << key << " missing in " << j.dump();
        EXPECT_EQ(j["scene"], 3);
    }
    EXPECT_TRUE(all[0]["placement"].is_null()) << "initialise takes no placement";
    auto avail = linesFor("isRewardedVideoAvailable");
    ASSERT_EQ(avail.size(), 1u);
    EXPECT_EQ(avail[0]["placement"], 15);
    // This result is a JSON boolean, while the load calls log a text.
    EXPECT_EQ(avail[0]["result"], false);
    auto shown = linesFor("showBanner");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["placement"], 5);
    // The clock has not moved since the banner was shown, so the line must match its current
    // reading.
    EXPECT_EQ(shown[0]["frame"], clock.frame);
    EXPECT_NEAR(shown[0]["t"].get<double>(), clock.t, 1e-9);
}

TEST_F(LocalAdNetworkTest, UnwritableLogDoesNotStopTheNetwork) {
    LocalAdNetwork::Options o;
    o.settings = settings;
    // The parent folder is never created, so the log file cannot be opened.
    o.logPath = (dir / "missing" / "ads.jsonl").string();
    o.clock = [this] { return clock; };
    net = std::make_unique<LocalAdNetwork>(o);
    net->initialize(true);
    frames(1.1);
    EXPECT_TRUE(net->initialized());
}

}  // namespace
}  // namespace zn::ads
