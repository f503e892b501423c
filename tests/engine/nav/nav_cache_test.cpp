// The navmesh cache file: what a kill mid-write or a damaged disk leaves must never reach
// Detour; it is rejected with a reason and baked again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavSystem.h"
#include "tests/support/EngineFixture.h"

namespace zn {
namespace {

// Checks the navmesh cache from its bytes up to the system that uses it. A small floor is baked
// into a tile, which is written and read back intact, then damaged in known ways, then damaged at
// random behind a valid checksum. The file carries a source hash of geometry and bake settings, so
// changed input makes it unusable just as damage does. The last test follows the whole path
// through NavSystem: bake, load, reject, bake again and write back.
const Quat kNoTurn{1, 0, 0, 0};
// Bytes in front of the tile, so a file is the tile size plus 40. In the damage cases, offsets
// below 40 hit header fields and the rest hit the payload.
constexpr size_t kHeader = 40;

// addBox takes a centre and half sizes: the floor's top is at y = 0 with x and z from -15 to 15,
// and the block covers x 1 to 5 and z -2 to 6. The straight line from (-10, -10) to (10, 10) runs
// through the block, so a path between them has to bend.
NavGeometry floorWithBlock() {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, kNoTurn, {15, 0.5f, 15});
    g.addBox({3, 1, 2}, kNoTurn, {2, 1, 4});
    return g;
}

// Uses EXPECT because a gtest ASSERT needs a function returning void. After a failed bake the test
// goes on with whatever data() holds.
std::vector<unsigned char> bakedTile() {
    NavMesh m;
    std::string error;
    EXPECT_TRUE(m.bake(floorWithBlock(), NavBakeSettings{}, &error)) << error;
    return m.data();
}

// How many damaged copies a run tries; the long reliability script raises it.
int rounds(int fallback) {
    const char* v = std::getenv("ZN_DAMAGE_ROUNDS");
    // atoi gives 0 for text that is no number, and max turns that or a negative count into 1, so
    // the damage loop runs at least once.
    return v ? std::max(1, std::atoi(v)) : fallback;
}

TEST(NavCache, RoundTripsAndIsWrittenWithoutTemporaryFiles) {
    test::TempDir dir;
    const uint64_t source = navCacheSource(floorWithBlock(), NavBakeSettings{});
    const auto tile = bakedTile();
    // The test makes no navcache folder itself, so the writer has to create it.
    const std::string path = dir.file("navcache/navmesh-1.bin");
    std::string why;
    ASSERT_TRUE(writeNavCache(path, source, tile, &why)) << why;
    EXPECT_EQ(std::filesystem::file_size(path), tile.size() + kHeader);
    for (auto& e : std::filesystem::directory_iterator(dir.file("navcache")))
        EXPECT_EQ(e.path().filename(), "navmesh-1.bin") << "a temporary file was left behind";
    NavMesh m;
    ASSERT_EQ(readNavCache(path, source, m, &why), NavCacheRead::Loaded) << why;
    EXPECT_EQ(m.data(), tile);
    // An absent file has its own result, apart from a rejected one, since a first run without a
    // cache is normal.
    EXPECT_EQ(readNavCache(dir.file("none.bin"), source, m, &why), NavCacheRead::Missing);

    NavBakeSettings other;
    other.agentRadius = 0.6f;
    EXPECT_NE(navCacheSource(floorWithBlock(), other), source) << "bake settings are part of the key";
}

TEST(NavCache, DamagedFilesAreRejectedWithAReason) {
    const uint64_t source = navCacheSource(floorWithBlock(), NavBakeSettings{});
    const auto good = encodeNavCache(source, bakedTile());
    auto cut = [&](size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    auto flip = [&](size_t at) {
        auto b = good;
        // XOR with a nonzero mask changes the byte whatever it was, so the damage cannot turn out
        // to be a no-op.
        b[at] ^= 0x5a;
        return b;
    };
    // reason is a piece of text the message must contain, which also pins the order of the checks.
    // A flip at byte 25 has to be reported as a payload problem, so the size is compared before
    // the checksum is.
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        uint64_t source;
        const char* reason;
    } cases[] = {
        {"empty", {}, source, "shorter than its header"},
        {"one byte", cut(1), source, "shorter than its header"},
        {"header only", cut(kHeader), source, "payload"},
        {"truncated by a kill", cut(good.size() / 2), source, "payload"},
        {"last byte missing", cut(good.size() - 1), source, "payload"},
        {"a byte appended", [&] { auto b = good; b.push_back(0); return b; }(), source, "payload"},
        {"magic damaged", flip(0), source, "not a navmesh cache"},
        {"format version", flip(8), source, "cache format"},
        {"other geometry", good, source + 1, "other geometry"},
        {"source damaged", flip(17), source, "other geometry"},
        {"size field damaged", flip(25), source, "payload"},
        {"checksum damaged", flip(33), source, "checksum"},
        {"Detour header damaged", flip(kHeader + 2), source, "checksum"},
        {"a vertex damaged", flip(kHeader + 120), source, "checksum"},
        {"last payload byte", flip(good.size() - 1), source, "checksum"},
    };
    for (const Case& c : cases) {
        std::string why;
        // The tile is not wanted here, so the output is null and the verdict and its reason are
        // what count.
        EXPECT_FALSE(decodeNavCache(c.file, c.source, nullptr, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(NavCache, ForgedTilesWithAValidChecksumNeverReachDetourDamaged) {
    // The checksum stops random damage; the tile check stops what gets past it. Every
    // damaged tile is either refused or loads into a mesh whose queries stay in bounds.
    const auto tile = bakedTile();
    const uint64_t source = 42;
    // A fixed seed repeats the same damage in each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    int refused = 0, loaded = 0;
    const int n = rounds(1500);
    for (int i = 0; i < n; ++i) {
        auto b = tile;
        // Kind 0 cuts the tile short, possibly to nothing; 1 rewrites one byte; 2 rewrites up to
        // 16 bytes anywhere; 3 rewrites up to 16 within the first 100.
        const int kind = int(rng() % 4);
        if (kind == 0) {
            b.resize(rng() % b.size());
        } else {
            const int flips = kind == 1 ? 1 : int(1 + rng() % 16);
            for (int k = 0; k < flips; ++k) {
                // Most damage lands in the header and counts, where Detour is most fragile.
                const size_t at = kind == 3 ? rng() % std::min<size_t>(b.size(), 100) : rng() % b.size();
                // The random value can equal the old byte and leave the tile unchanged, one reason
                // why some copies may load.
                b[at] = static_cast<unsigned char>(rng());
            }
        }
        NavMesh m;
        std::string why;
        // Encoding after the damage gives the bad tile a matching checksum, so the refusal has to
        // come from the tile check. load runs only if decoding succeeded.
        if (!decodeNavCache(encodeNavCache(source, b), source, &b, &why) || !m.load(b, &why)) {
            ++refused;
            continue;
        }
        ++loaded;
        Vec3 p;
        std::vector<Vec3> corners;
        if (m.nearestPoint({1, 0, 1}, NavMesh::defaultReach(), &p)) {
            EXPECT_TRUE(std::isfinite(p.y) && std::fabs(p.y) < 100);
        }
        // The result is ignored, because a damaged mesh may find no path. What matters is that the
        // corners stay near the 30 x 30 floor; a NaN fails the comparison too.
        m.findPath({-10, 0, -10}, {10, 0, 10}, &corners);
        for (const Vec3& c : corners) ASSERT_TRUE(std::fabs(c.x) < 100 && std::fabs(c.y) < 100 && std::fabs(c.z) < 100);
    }
    EXPECT_EQ(refused + loaded, n);
    EXPECT_GT(refused, n / 2) << "most damage must be caught";
    std::printf("forged tiles: %d refused, %d loaded (harmless changes)\n", refused, loaded);
}

TEST(NavCache, TheNavigationSystemRebakesADamagedCacheWithOneLogLine) {
    test::TempDir dir;
    const NavGeometry g = floorWithBlock();
    NavSystem nav;
    nav.cacheDir = dir.file("navcache");
    ASSERT_TRUE(nav.build(g));
    EXPECT_FALSE(nav.lastBuildFromCache());
    // Rebuilds the name NavSystem gives the file, so a change of its naming scheme has to be made
    // here as well.
    const std::string file = nav.cacheDir + "/navmesh-" + std::to_string(g.hash()) + ".bin";
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(nav.build(g));
    EXPECT_TRUE(nav.lastBuildFromCache());

    // What a kill during the old unchecked write left: the file cut short.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    std::string log;
    logging::setCapture(&log);
    ASSERT_TRUE(nav.build(g));
    // The capture points at a local string, so it is switched off before that string goes out of
    // scope, and the log stays limited to this one build.
    logging::setCapture(nullptr);
    EXPECT_FALSE(nav.lastBuildFromCache());
    EXPECT_TRUE(nav.mesh().ready());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("rejected"), std::string::npos) << log;
    ASSERT_TRUE(nav.build(g));
    EXPECT_TRUE(nav.lastBuildFromCache()) << "the rebuilt cache was written back";
}

}  // namespace
}  // namespace zn
