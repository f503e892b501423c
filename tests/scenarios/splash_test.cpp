// The splash scene (content/scenes/0_splash.json) played headless: the consent question
// on a first start and the game time it holds, the answers and what they store, the
// connection retry offline and online, and the way on to the menu. The menu is a stand-in
// scene here, so these runs show what the splash does and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {
namespace fs = std::filesystem;

// A content folder with the real splash, settings and templates and an empty menu.
class SplashRun : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this runs before every one and no test
    // sees another's content or saves. The linked entries point into the source tree, so a change
    // to the real splash or settings reaches these tests at once.
    void SetUp() override {
        const fs::path real = ZN_SOURCE_DIR "/content";
        const fs::path mine = content.path();
        for (const char* folder : {"templates", "animators", "sprites"}) fs::create_directory_symlink(real / folder, mine / folder);
        fs::create_symlink(real / "settings.json", mine / "settings.json");
        // "scenes" has to be a real folder, not a link like the three above: the menu file is
        // written into it below, and through a link that write would land in the source tree.
        fs::create_directories(mine / "scenes");
        fs::create_symlink(real / "scenes/0_splash.json", mine / "scenes/0_splash.json");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a run starts.
        std::ofstream(mine / "scenes/1_menu.json") << R"({"name": "Menu stand-in", "objects": []})";
    }

    // Runs the game from the start (no --scene) with a script; the exit status.
    int play(const std::string& script, const std::string& flags = "--offline", double seconds = 30) {
        // Each call replaces the script of the call before. The saves in the data folder stay,
        // which lets one test play a first and a second start.
        std::ofstream(data.file("script.jsonl")) << script;
        return runZanter(str("--headless ", flags, " --seconds ", seconds, " --content ", content.path(), " --script ",
                             data.file("script.jsonl"), " --data-dir ", data.path()),
                         &output);
    }
    std::string log() const { return readTextFile(data.file("log.txt")); }
    void setKey(const char* key, int value) { Prefs(data.path()).SetInt(key, value); }
    // The folder is opened afresh, so this reads what the finished run left on disk. -1 stands for
    // a key that was never written; the tests rely on no key holding -1 as a real value.
    int key(const char* key) { return Prefs(data.path()).GetInt(key, -1); }

    TempDir content, data;
    std::string output;
};

// The script's clock goes on while timeScale is 0, or the entries at 8 s would never come. The
// splash's own 4 s run on game time, so they begin with the press at 8 and end at 12: the dumps at
// 11.5 and 12.5 stand on either side.
TEST_F(SplashRun, AFirstStartAsksForConsentAndWaitsFrozenUntilTheAnswer) {
    ASSERT_EQ(play(R"({"at": 0.5, "dump": ["ConsentDialog.activeInHierarchy", "time.timeScale"]}
{"at": 8, "dump": ["scene.index", "time.timeScale", "loadingText.activeInHierarchy"]}
{"at": 8, "press": "YesButton"}
{"at": 8.1, "dump": ["ConsentDialog.activeInHierarchy", "time.timeScale"]}
{"at": 11.5, "dump": ["scene.index"]}
{"at": 12.5, "dump": ["scene.index"]}
{"at": 12.6, "quit": true}
)"),
              0)
        << output;
    auto d = readDumps(data.path());
    // Only "dump" entries are counted, in script order; presses and the quit add none. The check
    // is an ASSERT because the lines below index up to d[4].
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0]["values"]["ConsentDialog.activeInHierarchy"], true);
    EXPECT_EQ(d[0]["values"]["time.timeScale"], 0.0);
    // Were game time not held, the 4 s to the menu would have passed twice over by now and the
    // index would be 1.
    EXPECT_EQ(d[1]["values"]["scene.index"], 0) << "8 s later the splash still waits for the answer";
    EXPECT_EQ(d[1]["values"]["loadingText.activeInHierarchy"], false);
    EXPECT_EQ(d[2]["values"]["ConsentDialog.activeInHierarchy"], false);
    EXPECT_EQ(d[2]["values"]["time.timeScale"], 1.0);
    EXPECT_EQ(d[3]["values"]["scene.index"], 0);
    EXPECT_EQ(d[4]["values"]["scene.index"], 1) << "the menu comes 4 s of game time after the answer";
    EXPECT_EQ(key("showConsent"), 1);
    EXPECT_EQ(key("setConsent"), 1);
}

TEST_F(SplashRun, EachAnswerStoresItsOwnStateAndOnlyDeclineAsksAgain) {
    struct Case {
        const char* button;
        // Expected values as key() returns them, so -1 means the press must leave that key
        // unwritten.
        int showConsent, setConsent;
        bool dialogAfter;      // the dialog is still on screen after the press
        bool askedNextStart;   // a second start shows it again
    } cases[] = {
        {"YesButton", 1, 1, false, false},
        {"NoButton", 1, 0, false, false},
        {"LaterButton", -1, 0, false, true},  // Decline: "showConsent" stays unwritten
        {"PrivacyButton", 1, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // All four cases share one data folder. Without this the stored YES of the first case
        // would keep the dialog from opening for the second.
        Prefs(data.path()).DeleteAll();
        // With the old file gone, the single dump counted below can only come from this run.
        std::filesystem::remove(data.file("dump.jsonl"));
        ASSERT_EQ(play(str(R"({"at": 0.5, "press": ")", c.button, R"("}
{"at": 0.6, "dump": ["ConsentDialog.activeInHierarchy", "time.timeScale"]}
{"at": 0.7, "quit": true}
)")),
                  0)
            << output;
        auto d = readDumps(data.path());
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0]["values"]["ConsentDialog.activeInHierarchy"], c.dialogAfter);
        // Dialog and game time go together: 0 while the question is on screen, 1 once it has
        // closed.
        EXPECT_EQ(d[0]["values"]["time.timeScale"], c.dialogAfter ? 0.0 : 1.0);
        // PrivacyButton is the row where the two keys part: it stores "showConsent" 1 with the
        // dialog still open and leaves "setConsent" unwritten, so the second start does not ask.
        EXPECT_EQ(key("showConsent"), c.showConsent);
        EXPECT_EQ(key("setConsent"), c.setConsent);
        if (std::string(c.button) == "PrivacyButton") {
            EXPECT_NE(log().find("open URL (headless, not opened): https://zanter.games/privacy"), std::string::npos);
        }

        // Only the dumps are cleared here. The stored keys must survive, since the second start
        // decides by them whether to ask.
        std::filesystem::remove(data.file("dump.jsonl"));
        ASSERT_EQ(play(R"({"at": 0.5, "dump": ["ConsentDialog.activeInHierarchy", "time.timeScale"]}
{"at": 0.6, "quit": true}
)"),
                  0);
        d = readDumps(data.path());
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0]["values"]["ConsentDialog.activeInHierarchy"], c.askedNextStart) << "second start";
        EXPECT_EQ(d[0]["values"]["time.timeScale"], c.askedNextStart ? 0.0 : 1.0) << "second start";
    }
}

TEST_F(SplashRun, KeysAndAGamepadAnswerTheQuestionThroughTheFocus) {
    struct Case {
        const char* what;
        // Each script must end in a line break, because the quit entry is appended straight after
        // it.
        const char* keys;  // script lines from 0.5 s on
        int showConsent, setConsent;
    } cases[] = {
        {"arrows to NO, Enter", R"({"at": 0.5, "key": "Down"}
{"at": 0.6, "key": "Right"}
{"at": 0.7, "key": "Return"}
)", 1, 0},
        {"d-pad to YES, A", R"({"at": 0.5, "key": "Gamepad DpLeft"}
{"at": 0.6, "key": "Gamepad A"}
)", 1, 1},
        {"Escape asks again later", R"({"at": 0.5, "key": "Escape"}
)", -1, 0},
        {"Enter before any focus does nothing", R"({"at": 0.5, "key": "Return"}
)", -1, -1},
    };
    // No dumps are taken; the stored keys alone tell which button was reached. Escape must leave
    // the same pair as LaterButton (-1, 0), while Enter without a focus leaves both unwritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs(data.path()).DeleteAll();
        ASSERT_EQ(play(std::string(c.keys) + R"({"at": 1.0, "quit": true}
)"),
                  0)
            << output;
        EXPECT_EQ(key("showConsent"), c.showConsent);
        EXPECT_EQ(key("setConsent"), c.setConsent);
    }
}

TEST_F(SplashRun, AReturningPlayerReachesTheMenuFourSecondsAfterStartWithoutAPress) {
    // With the answer stored before the start, nothing holds game time and the 4 s count from 0.
    setKey("showConsent", 1);
    ASSERT_EQ(play(R"({"at": 1, "dump": ["bottom.activeInHierarchy", "loading.activeInHierarchy", "loadingText.activeInHierarchy"]}
{"at": 2.5, "dump": ["bottom.activeInHierarchy", "loadingText.activeInHierarchy"]}
{"at": 3.9, "dump": ["scene.index"]}
{"at": 4.2, "dump": ["scene.index", "time.timeScale"]}
{"at": 4.3, "quit": true}
)"),
              0)
        << output;
    auto d = readDumps(data.path());
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["values"]["bottom.activeInHierarchy"], true);
    EXPECT_EQ(d[0]["values"]["loading.activeInHierarchy"], true);
    EXPECT_EQ(d[0]["values"]["loadingText.activeInHierarchy"], false);
    EXPECT_EQ(d[1]["values"]["bottom.activeInHierarchy"], false);
    EXPECT_EQ(d[1]["values"]["loadingText.activeInHierarchy"], true);
    // 3.9 and 4.2 close in on the 4 s mark from both sides; a change to the splash's timing has to
    // move these script times too.
    EXPECT_EQ(d[2]["values"]["scene.index"], 0);
    EXPECT_EQ(d[3]["values"]["scene.index"], 1);
    EXPECT_EQ(d[3]["values"]["time.timeScale"], 1.0);
    EXPECT_EQ(countOf(log(), "scene 1 \"Menu stand-in\" loaded"), 1);
}

// The run starts offline and the script goes online at 1.0, so only the presses at 1.2 connect.
// From there the popup hides at 3.2 (1.2 + 2), between the dumps at 3.0 and 3.6, and the menu
// comes at 5.7 (1.2 + 4.5), between 5.5 and 6.0.
TEST_F(SplashRun, RetryOfflineShowsThePopupAndRetryOnlineTakesTheConnectingPath) {
    setKey("showConsent", 1);
    ASSERT_EQ(play(R"({"at": 0.5, "press": "RetryButton"}
{"at": 0.8, "dump": ["InternetConnectionPopup.activeInHierarchy"]}
{"at": 0.9, "press": "PopupRetryButton"}
{"at": 1.0, "network": "online"}
{"at": 1.2, "press": "PopupRetryButton"}
{"at": 1.2, "press": "PopupRetryButton"}
{"at": 3.0, "dump": ["InternetConnectionPopup.activeInHierarchy"]}
{"at": 3.6, "dump": ["InternetConnectionPopup.activeInHierarchy", "bottom.activeInHierarchy", "loadingText.activeInHierarchy"]}
{"at": 4.5, "dump": ["scene.index"]}
{"at": 5.5, "dump": ["scene.index"]}
{"at": 6.0, "dump": ["scene.index"]}
{"at": 6.1, "quit": true}
)"),
              0)
        << output;
    auto d = readDumps(data.path());
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0]["values"]["InternetConnectionPopup.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["values"]["InternetConnectionPopup.activeInHierarchy"], true) << "hidden only 2 s after the online press";
    EXPECT_EQ(d[2]["values"]["InternetConnectionPopup.activeInHierarchy"], false);
    EXPECT_EQ(d[2]["values"]["bottom.activeInHierarchy"], false);
    EXPECT_EQ(d[2]["values"]["loadingText.activeInHierarchy"], true);
    // Left alone, the automatic path would have loaded the menu at 4.0, so index 0 at 4.5 shows it
    // was stopped.
    EXPECT_EQ(d[3]["values"]["scene.index"], 0) << "the automatic path gave way to the connecting one";
    EXPECT_EQ(d[4]["values"]["scene.index"], 0);
    EXPECT_EQ(d[5]["values"]["scene.index"], 1) << "2 + 1 + 1.5 s after the online press";
    // One line each for the offline presses at 0.5 and 0.9; the two online presses add none.
    EXPECT_EQ(countOf(log(), "splash: no internet connection"), 2);
    EXPECT_EQ(countOf(log(), "scene 1 \"Menu stand-in\" loaded"), 1) << "a double press loads once";
}

TEST_F(SplashRun, AMarkerFromAnotherSceneSkipsTheQuestionWithoutFreezingTheGame) {
    // "Coming_From_OtherScene" 1 leaves the dialog as the scene has it (hidden): the game
    // must not stand still with nothing to answer. The marker is reset at once.
    setKey("Coming_From_OtherScene", 1);
    // "showConsent" is unwritten in this fresh folder, so without the marker the dialog would
    // open. The "prefs." entry reads the key from the running game, which shows the reset happens
    // during play and not at exit.
    ASSERT_EQ(play(R"({"at": 0.5, "dump": ["ConsentDialog.activeInHierarchy", "time.timeScale", "prefs.Coming_From_OtherScene"]}
{"at": 4.5, "dump": ["scene.index"]}
{"at": 4.6, "quit": true}
)"),
              0)
        << output;
    auto d = readDumps(data.path());
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["values"]["ConsentDialog.activeInHierarchy"], false);
    EXPECT_EQ(d[0]["values"]["time.timeScale"], 1.0);
    EXPECT_EQ(d[0]["values"]["prefs.Coming_From_OtherScene"], 0);
    // Reaching the menu by 4.5 also proves that game time ran from the start.
    EXPECT_EQ(d[1]["values"]["scene.index"], 1);
    EXPECT_EQ(key("showConsent"), -1) << "still to be asked next time";
}

TEST_F(SplashRun, ADamagedConsentValueAsksAgain) {
    // 7 is neither unwritten nor the 1 that an answer stores, so the mere presence of the key must
    // not count as an answer.
    setKey("showConsent", 7);
    ASSERT_EQ(play(R"({"at": 0.5, "dump": ["ConsentDialog.activeInHierarchy", "time.timeScale"]}
{"at": 0.6, "quit": true}
)"),
              0);
    auto d = readDumps(data.path());
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["values"]["ConsentDialog.activeInHierarchy"], true);
    EXPECT_EQ(d[0]["values"]["time.timeScale"], 0.0);
}

TEST_F(SplashRun, TheSplashAndTheConsentDialogAreDrawn) {
    // Any value of the variable skips the test, even an empty one, since only its presence is
    // checked. GTEST_SKIP returns from the test here.
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    std::ofstream(data.file("shots.jsonl")) << R"({"at": 1.2, "screenshot": "consent.png"}
{"at": 1.3, "press": "YesButton"}
{"at": 2.4, "screenshot": "splash.png"}
{"at": 2.5, "quit": true}
)";
    // play() cannot be used because it always passes --headless, and this run has to render. The
    // second picture is taken 1.1 s after the answer, well before the menu would replace the
    // splash at 5.3.
    ASSERT_EQ(runZanter(str("--offscreen --shots-only --offline --fps 30 --seconds 20 --content ", content.path(), " --script ",
                            data.file("shots.jsonl"), " --data-dir ", data.path()),
                        &output),
              0)
        << output;
    expectNotBlank(data.file("consent.png"));
    expectNotBlank(data.file("splash.png"));
}

}  // namespace
}  // namespace zn::test
