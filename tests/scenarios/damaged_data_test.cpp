// The real game on a damaged data folder: a navmesh cache cut short or overwritten is baked
// again and the level plays; a store lost after a completed level comes back from the copy
// taken at completion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

// A file that can't be opened yields an empty vector, not an error, so callers notice it by size
// or comparison.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& b) {
    // The stream is a temporary, so it is flushed and closed when this statement ends, before the
    // next game run opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Stepping by one character lets overlapping matches count: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DamagedData, ADamagedNavmeshCacheIsBakedAgainAndTheLevelPlays) {
    TempDir dir;
    const std::string run = "--headless --scene 2 --seconds 2 --data-dir " + dir.path();
    std::string out;
    ASSERT_EQ(runZanter(run, &out), 0) << out;
    std::string cache;
    // Keeps the last entry listed, in no set order, so this relies on the run leaving a single
    // file in the folder.
    for (auto& e : std::filesystem::directory_iterator(dir.file("navcache"))) cache = e.path().string();
    ASSERT_FALSE(cache.empty());
    const auto good = readBytes(cache);
    // The damage below indexes without bounds checks, up to byte 259, and erases the first 40
    // bytes, so the file must be longer than that.
    ASSERT_GT(good.size(), 1000u);

    struct Case {
        const char* what;
        // Takes the bytes by value, so each case damages its own copy and the good bytes stay
        // intact for the comparison.
        std::vector<unsigned char> (*damage)(std::vector<unsigned char>);
    } cases[] = {
        {"cut short by a kill", [](std::vector<unsigned char> b) { b.resize(b.size() / 2); return b; }},
        {"four header bytes", [](std::vector<unsigned char> b) { for (int i = 0; i < 4; ++i) b[size_t(i)] ^= 0xff; return b; }},
        {"payload overwritten", [](std::vector<unsigned char> b) { for (size_t i = 200; i < 260; ++i) b[i] = 0x7f; return b; }},
        {"a bare Detour tile (no header)", [](std::vector<unsigned char> b) { b.erase(b.begin(), b.begin() + 40); return b; }},
        {"empty", [](std::vector<unsigned char>) { return std::vector<unsigned char>{}; }},
    };
    for (const Case& c : cases) {
        writeBytes(cache, c.damage(good));
        // Cleared so that a rejection logged by an earlier case can't add to this case's count of
        // one.
        out.clear();
        EXPECT_EQ(runZanter(run, &out), 0) << c.what << "\n" << out;
        EXPECT_EQ(count(out, "navmesh " + cache + " rejected"), 1u) << c.what << ": one log line\n" << out;
        // Comparing whole files also requires baking to be repeatable, byte for byte.
        EXPECT_EQ(readBytes(cache), good) << c.what << ": the cache is written again";
    }
    // This run reads the cache rebuilt after the last case, the empty file.
    out.clear();
    ASSERT_EQ(runZanter(run, &out), 0) << out;
    EXPECT_EQ(out.find("rejected"), std::string::npos) << "the rebuilt cache is used: " << out;
}

TEST(DamagedData, ProgressLostAfterACompletedLevelComesBackFromTheCopyTakenThen) {
    TempDir dir;
    std::ofstream(dir.file("quick.jsonl")) << R"({"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"})" << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene 2 --bot --seconds 60 --script " + dir.file("quick.jsonl") + " --data-dir " + dir.path(), &out), 0)
        << out;
    ASSERT_TRUE(std::filesystem::exists(dir.file("prefs.sqlite3.backup"))) << "a copy is taken at level complete";
    // The store stays in place with zero bytes, so recovery has to cope with an empty file, not a
    // missing one.
    std::filesystem::resize_file(dir.file("prefs.sqlite3"), 0);
    out.clear();
    // This command is the first to open the emptied store, so the restore and its message happen
    // here. The direct open below must come after it, as it expects no notice.
    EXPECT_EQ(runZanter("prefs get EarnedCoins --data-dir " + dir.path(), &out), 0) << out;
    EXPECT_NE(out.find("1000"), std::string::npos) << out;
    EXPECT_NE(out.find("restored from the last good copy"), std::string::npos) << "the player is told: " << out;
    Prefs store(dir.path());
    // The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 2);
    EXPECT_TRUE(store.notice().empty()) << "once restored, the store opens quietly";
}

}  // namespace
}  // namespace zn::test
