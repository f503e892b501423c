// A city block left open as a lot: paved at street level with nothing standing on it, the
// other blocks built as before, and a lot outside the blocks refused at load.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class WorldCityLotsTest : public EngineTest {};

int childrenNamed(const Object& o, const std::string& name) {
    int n = 0;
    for (Transform* c : o.transform().children()) n += c->object().name == name;
    return n;
}

TEST_F(WorldCityLotsTest, AnOpenLotIsPavedAndLeftEmpty) {
    loadText(R"({"objects": [{"name": "City", "components": [{"type": "CityBlock", "blocksX": 2, "blocksZ": 1, "openLots": [1, 0]}]}]})");
    Object* city = scene().find("City");
    ASSERT_TRUE(city);
    EXPECT_EQ(childrenNamed(*city, "Block"), 1) << "the other block is built";
    ASSERT_EQ(childrenNamed(*city, "Lot"), 1);
    Object* lot = city->find("Lot");
    ASSERT_TRUE(lot);
    // The lot lies in the second column, at street level, with no buildings on it.
    EXPECT_GT(lot->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(lot->transform().position().y, 0.0f);
    EXPECT_TRUE(lot->find("LotPaving"));
    EXPECT_EQ(childrenNamed(*lot, "Building"), 0);
    EXPECT_EQ(childrenNamed(*city->find("Block"), "Sidewalk"), 1);
}

TEST_F(WorldCityLotsTest, ALotOutsideTheBlocksOrHalfAPairFailsTheLoad) {
    struct Case {
        const char* lots;
        const char* expected;
    } cases[] = {{"[2, 0]", "open lot (2, 0) is outside the blocks"}, {"[0]", "open lots are pairs of column and row"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lots);
        std::string error;
        try {
            loadSceneText(std::string(R"({"objects": [{"id": "city", "components": [{"type": "CityBlock", "blocksX": 2, "blocksZ": 1, "openLots": )") +
                              c.lots + "}]}]}",
                          2, "city.json");
        } catch (const LoadError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("CityBlock.openLots"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zn::test
