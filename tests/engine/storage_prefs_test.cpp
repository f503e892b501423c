// The preferences store: defaults, kinds, case-sensitive keys, durability, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

TEST(Prefs, DefaultsKindsAndKeys) {
    TempDir dir;
    Prefs p(dir.path());
    EXPECT_EQ(p.GetInt("LevelsUnlocked", 1), 1) << "a missing key gives the read's default";
    EXPECT_EQ(p.GetInt("LevelsUnlocked"), 0);
    p.SetInt("EarnedCoins", 1000);
    p.SetInt("earnedcoins", 5);
    EXPECT_EQ(p.GetInt("EarnedCoins", 0), 1000) << "keys are case-sensitive";
    EXPECT_EQ(p.GetInt("earnedcoins", 0), 5);
    p.SetInt("Min", INT32_MIN);
    p.SetInt("Max", INT32_MAX);
    EXPECT_EQ(p.GetInt("Min"), INT32_MIN);
    EXPECT_EQ(p.GetInt("Max"), INT32_MAX);
    p.SetString("LastRewardTime", "2026-12-22T10:00:00");
    EXPECT_EQ(p.GetString("LastRewardTime"), "2026-12-22T10:00:00");
    EXPECT_EQ(p.GetInt("LastRewardTime", 7), 7) << "a text value read as an integer gives the default";
    EXPECT_EQ(p.GetString("EarnedCoins", "none"), "none");
    p.SetString("EarnedCoins", "x");
    EXPECT_EQ(p.GetInt("EarnedCoins", -1), -1) << "a write replaces the kind too";
    EXPECT_TRUE(p.HasKey("Min"));
    p.DeleteKey("Min");
    EXPECT_FALSE(p.HasKey("Min"));
    p.SetString("quote'; DROP TABLE prefs; --", "safe");
    EXPECT_EQ(p.GetString("quote'; DROP TABLE prefs; --"), "safe");
    p.DeleteAll();
    EXPECT_TRUE(p.all().empty());
}

TEST(Prefs, ValuesSurviveReopening) {
    TempDir dir;
    {
        Prefs p(dir.path());
        p.SetInt("Graphics", 0);
        p.SetString("LastRewardTime", "t");
    }
    Prefs again(dir.path());
    EXPECT_EQ(again.GetInt("Graphics", 1), 0);
    EXPECT_EQ(again.GetString("LastRewardTime"), "t");
    EXPECT_TRUE(again.movedAside().empty());
}

TEST(Prefs, GoingToTheBackgroundFoldsTheLogIntoTheFile) {
    TempDir dir;
    Prefs store(dir.path());
    for (int i = 0; i < 20; ++i) store.SetInt("k" + std::to_string(i), i);
    const std::string wal = dir.file("prefs.sqlite3-wal");
    ASSERT_GT(std::filesystem::file_size(wal), 0u) << "writes wait in the write-ahead log";
    store.applicationPause(true);
    EXPECT_EQ(std::filesystem::file_size(wal), 0u) << "a phone may kill the app now: one complete file";
    Prefs reader(dir.path());
    EXPECT_EQ(reader.GetInt("k19", -1), 19);
}

TEST(Prefs, AKilledWriterLosesNoReturnedWrite) {
    TempDir dir;
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFd[0]);
        Prefs p(dir.path());
        for (int i = 0;; ++i) {
            p.SetInt("Key" + std::to_string(i), i);
            if (write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(pipeFd[1]);
    int last = -1, got = 0;
    while (last < 300 && read(pipeFd[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    // Writes that returned after our last read may have landed too; count only confirmed ones.
    waitpid(child, nullptr, 0);
    close(pipeFd[0]);
    ASSERT_GE(last, 300);
    Prefs p(dir.path());
    EXPECT_TRUE(p.movedAside().empty());
    for (int i = 0; i <= last; ++i) ASSERT_EQ(p.GetInt("Key" + std::to_string(i), -1), i) << "write " << i << " was lost";
}

TEST(Prefs, DamagedOrForeignFilesAreMovedAsideNotOverwritten) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"garbage", [](const std::string& path) { std::ofstream(path) << "this is not a database at all, just text"; }},
        {"foreign database", [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('kept')", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("prefs.sqlite3");
        c.make(path);
        const auto sizeBefore = std::filesystem::file_size(path);
        std::string log;
        logging::setCapture(&log);
        Prefs p(dir.path());
        logging::setCapture(nullptr);
        ASSERT_FALSE(p.movedAside().empty()) << c.what;
        EXPECT_EQ(std::filesystem::file_size(p.movedAside()), sizeBefore) << c.what << ": the old file is kept whole";
        EXPECT_NE(log.find("moved aside"), std::string::npos) << c.what;
        p.SetInt("LevelsUnlocked", 3);
        EXPECT_EQ(p.GetInt("LevelsUnlocked"), 3) << c.what << ": a fresh store works";
    }
}

}  // namespace
}  // namespace zn::test
