// The city builder's open squares: a block left open keeps its sidewalk and loses its
// buildings, and every other block stays exactly as the same seed builds it without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class CityOpenBlocksTest : public EngineTest {
protected:
    // The blocks of a 2 x 2 city of seed 41, in the order they are built, each as the world
    // positions of its buildings.
    std::vector<std::vector<Vec3>> buildings(const std::string& openBlocks) {
        Scene& s = loadText(R"({"objects": [{"name": "City", "components": [{"type": "CityBlock", "blocksX": 2,
            "blocksZ": 2, "parkedCars": 0, "seed": 41)" + openBlocks + "}]}]}");
        std::vector<std::vector<Vec3>> out;
        for (Transform* c : s.find("City")->transform().children()) {
            if (c->object().name != "Block") continue;
            out.emplace_back();
            bool sidewalk = false;
            for (Transform* part : c->children()) {
                if (part->object().name == "Building") out.back().push_back(part->position());
                sidewalk = sidewalk || part->object().name == "Sidewalk";
            }
            EXPECT_TRUE(sidewalk) << "every block keeps its sidewalk";
        }
        return out;
    }
};

TEST_F(CityOpenBlocksTest, AnOpenBlockLosesOnlyItsOwnBuildings) {
    const auto full = buildings("");
    const auto open = buildings(R"(, "openBlocks": [3])");
    ASSERT_EQ(full.size(), 4u);
    ASSERT_EQ(open.size(), 4u);
    // Block (i, j) is number j * blocksX + i; the builder walks i then j, so number 3,
    // block (1, 1), is the fourth built.
    EXPECT_FALSE(full[3].empty());
    EXPECT_TRUE(open[3].empty());
    for (int b = 0; b < 3; ++b) {
        ASSERT_EQ(open[size_t(b)].size(), full[size_t(b)].size()) << "block " << b;
        for (size_t k = 0; k < full[size_t(b)].size(); ++k)
            EXPECT_EQ(open[size_t(b)][k], full[size_t(b)][k]) << "block " << b << " building " << k;
    }
}

}  // namespace
}  // namespace zn::test
