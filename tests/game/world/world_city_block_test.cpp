// The city builder's open lots: a block named in openLots keeps its paving and the lamps on
// its kerbs but gets no buildings, so a level can raise its own landmark there.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class CityBlockTest : public EngineTest {
protected:
    struct Count {
        int westBuildings = 0, eastBuildings = 0, sidewalks = 0, lamps = 0;
    };
    // Two blocks side by side along x: block 0 to the west of x = 0, block 1 to the east.
    Count build(const std::string& openLots) {
        loadText(R"({"objects": [{"name": "City", "components": [{"type": "CityBlock", "blocksX": 2, "blocksZ": 1,
            "parkedCars": 0, "seed": 3, "openLots": )" + openLots + R"(}]}]})");
        Count c;
        for (const auto& o : scene().objects()) {
            const float x = o->transform().position().x;
            if (o->name == "Building") ++(x < 0 ? c.westBuildings : c.eastBuildings);
            if (o->name == "Sidewalk") ++c.sidewalks;
            if (o->name == "StreetLamp") ++c.lamps;
        }
        return c;
    }
};

TEST_F(CityBlockTest, AnOpenLotKeepsItsPavingAndLampsButNoBuildings) {
    const Count full = build("[]");
    const Count open = build("[1]");
    EXPECT_GT(full.eastBuildings, 0);
    EXPECT_EQ(open.eastBuildings, 0) << "lot 1 is left open";
    EXPECT_EQ(open.westBuildings, full.westBuildings) << "the other block stands as it was";
    EXPECT_EQ(open.sidewalks, 2);
    EXPECT_EQ(open.lamps, full.lamps);
}

}  // namespace
}  // namespace zn::test
