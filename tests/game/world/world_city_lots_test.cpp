// The city builder's open lots: a block named in `openLots` keeps its paved, walkable ground
// and the lamps on its kerbs but gets no buildings, for a level's own yard or landmark; a
// number that names no block changes nothing; the minimap's own picture of the city.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class CityLots : public EngineTest {
protected:
    // The city's blocks in build order, as (name, buildings on it, paved with a collider).
    struct Block {
        std::string name;
        int buildings = 0;
        bool paved = false;
    };
    std::vector<Block> blocks(const std::string& lots) {
        Scene& s = loadText(R"({"objects": [{"name": "City", "components": [{"type": "CityBlock", "blocksX": 2,
            "blocksZ": 2, "parkedCars": 0, "openLots": )" + lots + R"(}]}]})");
        std::vector<Block> out;
        for (Transform* c : s.find("City")->transform().children()) {
            const Object& o = c->object();
            if (o.name != "Block" && o.name != "Lot") continue;
            Block b{o.name};
            for (Transform* part : c->children()) {
                if (part->object().name == "Building") ++b.buildings;
                if (part->object().name == "Sidewalk") b.paved = part->object().getComponent<BoxCollider>() != nullptr;
            }
            out.push_back(b);
        }
        return out;
    }
};

TEST_F(CityLots, AnOpenLotIsPavedAndHasNoBuildings) {
    const auto b = blocks("[2]");
    ASSERT_EQ(b.size(), 4u);
    for (size_t i = 0; i < b.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        EXPECT_TRUE(b[i].paved);
        if (i == 2) {
            EXPECT_EQ(b[i].name, "Lot");
            EXPECT_EQ(b[i].buildings, 0);
        } else {
            EXPECT_EQ(b[i].name, "Block");
            EXPECT_GT(b[i].buildings, 0);
        }
    }
}

TEST_F(CityLots, AnOpenLotKeepsTheLampsOnItsKerbs) {
    auto lamps = [this](const std::string& lots) {
        loadText(R"({"objects": [{"name": "City", "components": [{"type": "CityBlock", "blocksX": 2,
            "blocksZ": 1, "parkedCars": 0, "seed": 3, "openLots": )" + lots + R"(}]}]})");
        int n = 0;
        for (const auto& o : scene().objects()) n += o->name == "StreetLamp";
        return n;
    };
    const int full = lamps("[]");
    EXPECT_GT(full, 0);
    EXPECT_EQ(lamps("[1]"), full);
}

TEST_F(CityLots, TheMinimapSeesTheStreetsBlocksAndLotsAndNoOtherCameraDoes) {
    Scene& s = loadText(R"({"objects": [{"name": "City", "components": [{"type": "CityBlock", "blocksX": 2,
        "blocksZ": 2, "parkedCars": 0, "openLots": [3]}]}]})");
    Object* map = s.find("Map");
    ASSERT_TRUE(map);
    const int radar = layerFromName("Radar");
    std::vector<float> brightness;
    for (Transform* c : map->transform().children()) {
        const Object& area = c->object();
        EXPECT_EQ(area.layer, radar) << "only the minimap camera draws the map";
        const auto* r = area.getComponent<MeshRenderer>();
        ASSERT_TRUE(r);
        EXPECT_GT(r->emission.r + r->emission.g + r->emission.b, 0.2f) << "it reads in any light";
        brightness.push_back(r->emission.r + r->emission.g + r->emission.b);
    }
    // The streets under everything, then the four blocks in build order: the open lot stands
    // out from the built blocks, and the streets from both.
    ASSERT_EQ(brightness.size(), 5u);
    for (int b : {1, 2, 3}) EXPECT_LT(brightness[size_t(b)], brightness[4]) << "block " << b - 1;
    EXPECT_LT(brightness[4], brightness[0]);
}

TEST_F(CityLots, ALotNumberBeyondTheGridChangesNothing) {
    for (const auto& b : blocks("[4, -1]")) {
        EXPECT_EQ(b.name, "Block");
        EXPECT_GT(b.buildings, 0);
    }
}

}  // namespace
}  // namespace zn::test
