// The preferences store: defaults, kinds, case-sensitive keys, durability, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Drives Prefs against real SQLite files in a temporary folder and checks what a reader gets back.
// The usual path is to write values, end the store by leaving a scope or killing a process,
// perhaps change the file from outside, then construct a new Prefs on the same folder.
// Construction is where damage is found, so movedAside, restoredFromBackup and notice are read
// after it. The log capture is switched on before the constructor so that messages from opening
// are caught. rawSql edits a file only while no Prefs has it open.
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
        // The inner scope closes this store before the second one opens, so the values read below
        // can only come from the disk.
        Prefs p(dir.path());
        // Zero is stored on purpose and read back with a default of 1: a lost key would give 1, a
        // kept one gives 0.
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
    // The size has to be read while the store is open, because SQLite normally folds in and
    // deletes the log when the last connection closes.
    ASSERT_GT(std::filesystem::file_size(wal), 0u) << "writes wait in the write-ahead log";
    store.applicationPause(true);
    // A checkpoint that only copies pages leaves the log at its old length; zero bytes means it
    // was truncated as well.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u) << "a phone may kill the app now: one complete file";
    // This second store opens while the first is still open, so both work on one file. k19 is the
    // last key written and so the likeliest to be missing if the tail of the log were dropped.
    Prefs reader(dir.path());
    EXPECT_EQ(reader.GetInt("k19", -1), 19);
}

// A child process writes without end and reports each number through a pipe once its SetInt has
// returned. The parent kills it in the middle of this and then expects to find every number it was
// told about.
TEST(Prefs, AKilledWriterLosesNoReturnedWrite) {
    TempDir dir;
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own read end closed, the child's write fails once the parent is gone, instead
        // of filling the pipe and blocking there.
        close(pipeFd[0]);
        Prefs p(dir.path());
        for (int i = 0;; ++i) {
            // The store comes first and the pipe second: a number in the pipe proves that its
            // write had already returned. Swapped, the parent could count a write that had not
            // happened yet.
            p.SetInt("Key" + std::to_string(i), i);
            // _exit leaves without running destructors or the test framework's exit code, which
            // the child inherited from the fork.
            if (write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // While the parent holds a write end, read cannot report end of file, and the loop below would
    // hang if the child died early.
    close(pipeFd[1]);
    int last = -1, got = 0;
    while (last < 300 && read(pipeFd[0], &got, sizeof got) == sizeof got) last = got;
    // SIGKILL cannot be caught, so the child gets no chance to close the store or fold in its log.
    // Waiting for it afterwards makes sure its file locks are gone before the store is opened
    // again.
    kill(child, SIGKILL);
    // Writes that returned after our last read may have landed too; count only confirmed ones.
    waitpid(child, nullptr, 0);
    close(pipeFd[0]);
    // Fewer than 300 means that the child stopped early, and the check below would then prove
    // little. Numbers start at 0, so 300 stands for 301 writes.
    ASSERT_GE(last, 300);
    Prefs p(dir.path());
    EXPECT_TRUE(p.movedAside().empty());
    for (int i = 0; i <= last; ++i) ASSERT_EQ(p.GetInt("Key" + std::to_string(i), -1), i) << "write " << i << " was lost";
}

// Each case puts a file that is no preferences store where the store belongs. The first is not
// SQLite at all; the second is a valid database without the prefs table, so a readable file is not
// enough to be accepted.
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
        // Taken before the store opens, because afterwards this path names the fresh store and the
        // old file has another name.
        const auto sizeBefore = std::filesystem::file_size(path);
        std::string log;
        logging::setCapture(&log);
        Prefs p(dir.path());
        // Switched off before the first ASSERT, which returns from the test on failure and would
        // leave the logger pointing at a string that is gone.
        logging::setCapture(nullptr);
        ASSERT_FALSE(p.movedAside().empty()) << c.what;
        EXPECT_EQ(std::filesystem::file_size(p.movedAside()), sizeBefore) << c.what << ": the old file is kept whole";
        EXPECT_NE(log.find("moved aside"), std::string::npos) << c.what;
        p.SetInt("LevelsUnlocked", 3);
        EXPECT_EQ(p.GetInt("LevelsUnlocked"), 3) << c.what << ": a fresh store works";
    }
}

// How many kills a run makes; the long reliability script raises it.
int killRounds(int fallback) {
    const char* v = std::getenv("ZN_KILL_ROUNDS");
    // atoi gives 0 for text that is no number, and max lifts that to 1, so a run makes at least
    // one round. Unset gives the fallback.
    return v ? std::max(1, std::atoi(v)) : fallback;
}

TEST(Prefs, ManyKillsDuringWritesAndBackupsLoseNoConfirmedWrite) {
    // One folder serves all the rounds, so each child continues on what the earlier kills left,
    // and harm done in one round would show in a later one.
    TempDir dir;
    int confirmed = -1;
    const int kills = killRounds(30);
    for (int round = 0; round < kills; ++round) {
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFd[0]);
            Prefs p(dir.path());
            // Each exit code names the step that failed: 3 the store was moved aside on opening, 2
            // a write failed, 4 a backup failed, 1 the pipe was closed. The parent prints the raw
            // wait status, in which Linux keeps the code in the upper byte, so 3 appears as 768.
            if (!p.movedAside().empty()) _exit(3);
            // Counting goes on from the stored value, not from what the parent confirmed, since
            // the last child may have stored more than it reported. An empty store gives -1 + 1 =
            // 0.
            for (int i = p.GetInt("Counter", -1) + 1;; ++i) {
                if (!p.SetInt("Counter", i) || !p.SetString("Text", std::to_string(i))) _exit(2);
                // The backup runs before the number is reported, so a kill can also land in the
                // middle of one. It happens at 0, 40, 80 and so on.
                if (i % 40 == 0 && !p.saveBackup()) _exit(4);
                if (write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(pipeFd[1]);
        // Kill at a different moment each round: while opening, writing or backing up.
        const int wantWrites = 1 + (round * 37) % 120;
        // wantWrites stays within 1 to 120: round 0 waits for 1 write, round 3 for 1 + 111 = 112,
        // and round 4 wraps to 1 + 148 % 120 = 29.
        int got = 0, seen = 0;
        while (seen < wantWrites && read(pipeFd[0], &got, sizeof got) == sizeof got) {
            confirmed = got;
            ++seen;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFd[0]);
        // Only a death by signal is accepted. A child that had already left through one of its
        // exit codes keeps that status, since killing a finished process changes nothing, and the
        // round fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself, status " << status;
        // Opened after the fork and closed at the end of the round, so no SQLite connection is
        // carried into the next child; SQLite does not allow one to be used across a fork.
        Prefs p(dir.path());
        ASSERT_TRUE(p.movedAside().empty()) << "round " << round << ": the store was damaged by a kill";
        // At least, not exactly: a write can land just before the kill without its number having
        // been read.
        ASSERT_GE(p.GetInt("Counter", -1), confirmed) << "round " << round << ": a confirmed write was lost";
    }
    std::printf("%d kills, last confirmed write %d kept\n", kills, confirmed);
}

// Makes a store holding LevelsUnlocked 4 and EarnedCoins 900, backed up, then a later
// write not yet backed up (EarnedCoins 1900).
void storeWithBackup(const std::string& dir, bool backup) {
    Prefs p(dir);
    p.SetInt("LevelsUnlocked", 4);
    p.SetInt("EarnedCoins", 900);
    if (backup) {
        ASSERT_TRUE(p.saveBackup());
    }
    // Written after the backup so that the balance tells which copy a value came from: 1900 is the
    // live store, 900 the backup. Leaving the function closes the store, and the caller can then
    // change the file.
    p.SetInt("EarnedCoins", 1900);
}

// Changes the file through a connection of its own, without Prefs, so the row checks that Prefs
// keeps are not brought up to date. Opening creates a missing file, which the tests use to build a
// database from nothing.
void rawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Runs every kind of damage twice, with and without a backup. In both the damaged file must be
// kept and reported; the backup only decides whether the old values return or the store starts
// empty.
TEST(Prefs, ADamagedStoreIsKeptAsideAndTheLastGoodCopyRestored) {
    struct Case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so each case has to work
        // from the path alone.
        void (*damage)(const std::string& path);
    } cases[] = {
        {"zero bytes", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
        {"one byte", [](const std::string& path) { std::filesystem::resize_file(path, 1); }},
        {"truncated", [](const std::string& path) { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 3); }},
        {"empty SQLite file", [](const std::string& path) {
             std::filesystem::remove(path);
             rawSql(path, "PRAGMA user_version = 1");
         }},
        {"table dropped", [](const std::string& path) { rawSql(path, "DROP TABLE prefs"); }},
        {"table of other columns", [](const std::string& path) {
             // The table has the right name but other columns, so finding a table called prefs is
             // not proof enough.
             rawSql(path, "DROP TABLE prefs; CREATE TABLE prefs (k TEXT, v INTEGER)");
         }},
        // Damage that leaves a valid database: only the rows' own checks see it.
        {"a value changed on the disk", [](const std::string& path) {
             // The new value 5 is a perfectly good integer; it is wrong only against the check
             // stored with the row for 1900.
             rawSql(path, "UPDATE prefs SET int_value = 5 WHERE key = 'EarnedCoins'");
         }},
        {"a key changed on the disk", [](const std::string& path) {
             // One letter changes case, which makes a different but valid key. The check therefore
             // has to cover the key as well as the value.
             rawSql(path, "UPDATE prefs SET key = 'LevelsUnlockeD' WHERE key = 'LevelsUnlocked'");
         }},
        // A changed column name must not pass for a store from before the row checks.
        {"the check column renamed and a value changed", [](const std::string& path) {
             // Edits the stored table definition directly, leaving the rows as they are. Without a
             // row_check column the table resembles an older store, which would be accepted and
             // given new checks, hiding the value changed next.
             rawSql(path, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                          "replace(sql, 'row_check', 'rowOcheck') WHERE name = 'prefs'");
             rawSql(path, "UPDATE prefs SET int_value = 5 WHERE key = 'EarnedCoins'");
         }},
        {"header overwritten", [](const std::string& path) {
             // Opening for both reading and writing keeps the existing contents. Output alone
             // would cut the file to the 23 bytes written, and this case would become another
             // truncation. Those bytes cover the 16-byte signature at the start of an SQLite file.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.write("garbage garbage garbage", 23);
         }},
    };
    for (bool backup : {true, false}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (backup ? " (with a backup)" : " (no backup)");
            TempDir dir;
            storeWithBackup(dir.path(), backup);
            const std::string path = dir.file("prefs.sqlite3");
            c.damage(path);
            // Measured after the damage and before opening, so the comparison below shows that
            // opening neither repaired nor shortened the file it kept.
            const auto damagedSize = std::filesystem::file_size(path);
            std::string log;
            logging::setCapture(&log);
            Prefs p(dir.path());
            logging::setCapture(nullptr);
            ASSERT_FALSE(p.movedAside().empty()) << what << ": not reported";
            EXPECT_EQ(std::filesystem::file_size(p.movedAside()), damagedSize) << what << ": the damaged file is kept whole";
            EXPECT_NE(log.find("damaged"), std::string::npos) << what;
            EXPECT_FALSE(p.notice().empty()) << what << ": the player is told";
            EXPECT_EQ(p.restoredFromBackup(), backup) << what;
            EXPECT_EQ(p.GetInt("LevelsUnlocked", -1), backup ? 4 : -1) << what;
            // The balance is 900, not 1900: going back to the backup gives up whatever was written
            // after it. Without a backup both keys are missing and the reads give -1.
            EXPECT_EQ(p.GetInt("EarnedCoins", -1), backup ? 900 : -1) << what << ": the backed-up balance";
            EXPECT_TRUE(p.SetInt("EarnedCoins", 5)) << what << ": the store works again";
            EXPECT_TRUE(p.savesToDisk()) << what;
        }
    }
}

// Builds a table without the check column by hand and opens it twice. The first opening must
// accept and upgrade it, the second shows that the checks it wrote fit the rows. Only then is a
// value changed from outside, and the third opening has to notice.
TEST(Prefs, AStoreFromBeforeTheRowChecksKeepsItsValuesAndIsCheckedFromThenOn) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    rawSql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, is_text INTEGER NOT NULL, int_value INTEGER, "
                 "text_value TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES ('EarnedCoins', 0, 900, NULL)");
    {
        // The scope closes the store, so the upgrade must have reached the disk for the next
        // opening to find it.
        Prefs p(dir.path());
        EXPECT_TRUE(p.movedAside().empty()) << "an older store is not damaged";
        EXPECT_EQ(p.GetInt("EarnedCoins", -1), 900);
    }
    {
        Prefs p(dir.path());
        EXPECT_TRUE(p.movedAside().empty()) << "its rows got their checks";
    }
    rawSql(path, "UPDATE prefs SET int_value = 5 WHERE key = 'EarnedCoins'");
    Prefs p(dir.path());
    EXPECT_FALSE(p.movedAside().empty()) << "a value changed on the disk after the upgrade is seen";
}

TEST(Prefs, ADamagedBackupIsNotRestoredAndAHealthyStoreIsNotCalledDamaged) {
    TempDir dir;
    storeWithBackup(dir.path(), true);
    {
        // The capture covers the whole opening, and the log must stay empty even though a backup
        // lies beside the store.
        std::string log;
        logging::setCapture(&log);
        Prefs p(dir.path());
        logging::setCapture(nullptr);
        EXPECT_TRUE(p.movedAside().empty());
        EXPECT_TRUE(p.notice().empty());
        EXPECT_EQ(log, "") << "a healthy store opens without a word";
    }
    // 100 bytes is just the length of an SQLite header: the backup exists and is not empty, yet
    // holds no usable database. Its presence alone must not count as a good copy.
    std::filesystem::resize_file(dir.file("prefs.sqlite3.backup"), 100);
    std::filesystem::resize_file(dir.file("prefs.sqlite3"), 0);
    Prefs p(dir.path());
    EXPECT_FALSE(p.movedAside().empty());
    EXPECT_FALSE(p.restoredFromBackup());
    EXPECT_FALSE(p.notice().empty());
    // With both copies unusable the store starts empty, and the read gives its default.
    EXPECT_EQ(p.GetInt("EarnedCoins", -1), -1);
}

TEST(Prefs, ValuesOfTheWrongTypeOrRangeAreDamagedValues) {
    TempDir dir;
    { Prefs p(dir.path()); }
    // SQLite lets an INTEGER column hold other types, so these rows go in without an error.
    // 4294967299 is 2^32 + 3: it fits SQLite's 64-bit integers but would turn into 3 if cut to 32
    // bits. The check column is left out, and the store must still open in place.
    rawSql(dir.file("prefs.sqlite3"),
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('Real', 0, 1e300, NULL);"
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('Wide', 0, 4294967299, NULL);"
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('Blob', 0, x'0102', NULL);"
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('Nothing', 0, NULL, NULL);"
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('Kind', 7, 1, NULL);"
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('NoText', 1, NULL, NULL);"
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('Latin1', 1, NULL, CAST(x'436166e9' AS TEXT));"
           "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES ('Good', 0, 12, NULL);");
    std::string log;
    logging::setCapture(&log);
    Prefs p(dir.path());
    EXPECT_TRUE(p.movedAside().empty()) << "damaged values do not make a damaged store";
    for (const char* key : {"Real", "Wide", "Blob", "Nothing", "Kind"}) {
        EXPECT_EQ(p.GetInt(key, 77), 77) << key;
        // A damaged row stays listed instead of vanishing. This is an ASSERT because the next line
        // dereferences the entry.
        ASSERT_TRUE(p.entry(key)) << key;
        EXPECT_FALSE(p.entry(key)->damage.empty()) << key;
        EXPECT_NE(log.find(std::string("\"") + key + "\" holds a damaged value"), std::string::npos) << key << log;
    }
    EXPECT_EQ(p.GetString("NoText", "d"), "d");
    EXPECT_EQ(p.GetString("Latin1"), "Caf\xe9") << "text that is not UTF-8 is still the stored text";
    EXPECT_EQ(p.GetInt("Good"), 12);
    // The capture stays on through the reads, so a message is caught whether it is logged on
    // opening or on reading.
    logging::setCapture(nullptr);
    int damaged = 0;
    for (auto& e : p.all()) damaged += !e.damage.empty();
    // The five integer keys of the loop and NoText. Latin1 and Good do not count.
    EXPECT_EQ(damaged, 6);
}

// The zanter program, run as another user where this test runs as root (root may write
// anywhere, so only an ordinary user sees a read-only folder).
int runZanterAsOrdinaryUser(const std::string& args, std::string* out) {
    std::string cmd = std::string(ZN_ZANTER_EXE) + " " + args;
    if (geteuid() == 0) cmd = "setpriv --reuid=65534 --regid=65534 --clear-groups " + cmd;
    // popen reads only standard output, so the error stream is joined to it and messages from both
    // reach the caller.
    cmd += " 2>&1";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, f)) *out += buf;
    const int status = pclose(f);
    // Death by a signal gives -1, as a failed start does, so neither can be mistaken for exit code
    // 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Prefs, AReadOnlyFolderOpensTheStoreReadOnlyAndSaysSo) {
    // Tries the change of user with a harmless command first, so a machine that does not allow it
    // skips the test instead of failing it.
    if (geteuid() == 0 && system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
        GTEST_SKIP() << "no way to run as an ordinary user here";
    TempDir dir;
    storeWithBackup(dir.path(), false);
    const std::string d = dir.path();
    // Other users may enter and list the folder but not create files in it, and the loop below
    // gives them read access to the files. SQLite normally puts its log and shared-memory files
    // beside the database, which such a user cannot do here.
    std::filesystem::permissions(d, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                        std::filesystem::perms::others_exec);
    for (auto& e : std::filesystem::directory_iterator(d))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    std::string out;
    EXPECT_EQ(runZanterAsOrdinaryUser("prefs list --data-dir " + d, &out), 0) << out;
    EXPECT_NE(out.find("EarnedCoins = 1900"), std::string::npos) << "progress is shown: " << out;
    EXPECT_NE(out.find("read-only"), std::string::npos) << out;
    // A folder that cannot be written to must not be taken for a damaged store.
    EXPECT_EQ(out.find("moved aside"), std::string::npos) << out;
    // The helper appends to the string, so the first run's output has to go before the second.
    out.clear();
    EXPECT_NE(runZanterAsOrdinaryUser("prefs set EarnedCoins 5 --data-dir " + d, &out), 0) << "a write that failed is not a success: " << out;
    // Looks at the folder itself, since the output alone would not show a file renamed without a
    // message.
    for (auto& e : std::filesystem::directory_iterator(d))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    Prefs p(d);
    EXPECT_EQ(p.GetInt("EarnedCoins"), 1900);
}

// How many randomly damaged stores a run opens; the long reliability script raises it.
int damageRounds(int fallback) {
    const char* v = std::getenv("ZN_DAMAGE_ROUNDS");
    return v ? std::max(1, std::atoi(v)) : fallback;
}

TEST(Prefs, RandomlyDamagedStoresAreRestoredOrReportedNeverACrash) {
    // A store with some progress and its last good copy, damaged at random many times.
    TempDir base;
    {
        Prefs p(base.path());
        // Each value follows from its key, so any of them can be checked later without a list of
        // what was stored.
        for (int i = 0; i < 60; ++i) p.SetInt("Key" + std::to_string(i), i * 1000);
        p.SetString("LastRewardTime", "2026-12-22T10:00:00");
        // Nothing is written after the backup, so a restored copy has to match the store in full,
        // and the rounds below can demand zero wrong values.
        ASSERT_TRUE(p.saveBackup());
    }
    std::ifstream in(base.file("prefs.sqlite3"), std::ios::binary);
    // Read after the scope has closed the store. The extra parentheses round the first iterator
    // keep the line from being parsed as a function declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 1024u);
    // A fixed seed gives the same numbers on every run, so a round that fails can be repeated.
    std::mt19937 rng(11);
    int restored = 0, intact = 0, valuesReported = 0, changedUnnoticed = 0;
    const int n = damageRounds(150);
    for (int round = 0; round < n; ++round) {
        TempDir dir;
        // The backup is copied undamaged in every round; only the store's own file is changed.
        // That is why a store moved aside must come back restored.
        std::filesystem::copy_file(base.file("prefs.sqlite3.backup"), dir.file("prefs.sqlite3.backup"));
        std::string bytes = good;
        switch (rng() % 4) {
            // The new length runs from 0 to one less than the old, so at least one byte is lost.
            case 0: bytes.resize(rng() % bytes.size()); break;  // cut short
            case 1:  // a run of bytes overwritten
            {
                const size_t at = rng() % bytes.size(), len = 1 + rng() % 64;
                // The run stops at the end of the file: starting 10 bytes before it with a length
                // of 64 changes 10 bytes.
                for (size_t i = at; i < std::min(bytes.size(), at + len); ++i) bytes[i] = char(rng());
                break;
            }
            case 2:  // a whole page zeroed
            {
                // Picks the start of a block: a file of 16384 bytes gives 0, 4096, 8192 or 12288.
                // The max keeps the divisor above zero for a file shorter than one block.
                const size_t page = 4096 * (rng() % std::max<size_t>(1, bytes.size() / 4096));
                for (size_t i = page; i < std::min(bytes.size(), page + 4096); ++i) bytes[i] = 0;
                break;
            }
            default:  // scattered bit flips
                // The limit is drawn anew on each pass, so the number of flips varies, from one to
                // eight.
                for (int k = 0; k < 1 + int(rng() % 8); ++k) bytes[rng() % bytes.size()] ^= char(1 << (rng() % 8));
        }
        std::ofstream(dir.file("prefs.sqlite3"), std::ios::binary) << bytes;
        std::string log;
        logging::setCapture(&log);
        Prefs p(dir.path());
        int wrong = 0;
        for (int i = 0; i < 60; ++i) wrong += p.GetInt("Key" + std::to_string(i), -1) != i * 1000;
        logging::setCapture(nullptr);
        // The order of these branches matters. A store moved aside has been replaced by its
        // backup, so it also has no wrong values and would otherwise count as intact.
        if (!p.movedAside().empty()) {
            ASSERT_TRUE(p.restoredFromBackup()) << "round " << round << ": a good copy was there";
            ASSERT_EQ(wrong, 0) << "round " << round << ": the restored copy holds every value";
            ++restored;
        } else if (wrong == 0) {
            ++intact;  // the damage hit free space
        } else if (log.find("damaged value") != std::string::npos) {
            ++valuesReported;
        } else {
            ++changedUnnoticed;  // a value's own bytes changed into another valid value
        }
        ASSERT_TRUE(p.SetInt("After", round)) << "round " << round << ": the store works after opening";
    }
    std::printf("%d damaged stores: %d restored from the copy, %d intact, %d with damaged values reported, "
                "%d with a value changed unnoticed\n",
                n, restored, intact, valuesReported, changedUnnoticed);
    // For 150 rounds this asks for more than 50 restores, so a run whose damage mostly goes
    // undetected cannot pass.
    EXPECT_GT(restored, n / 3);
}

}  // namespace
}  // namespace zn::test
