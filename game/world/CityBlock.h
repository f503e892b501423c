#pragma once
// Builds a night city block from a few numbers: a grid of blocks with sidewalks and
// buildings whose windows glow, streets between them, street lamps along the kerbs and
// parked cars. A level names the size and the look; the builder makes the objects at
// scene load, before the navigation mesh is baked from them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/CityDressing.h"

namespace zn {

class CityBlock : public Component {
public:
    int blocksX = 2;              // city blocks along x
    int blocksZ = 2;              // and along z
    float blockSize = 36;         // a block's side, sidewalk included
    float streetWidth = 12;
    float sidewalkWidth = 3;
    float minHeight = 10, maxHeight = 34;
    int buildingsPerSide = 3;
    float lampSpacing = 18;       // along each street
    int lampLights = 24;          // lamps that carry a real light; the rest only glow
    int parkedCars = 4;
    // Blocks left without buildings, as open paved lots (a yard, a car park), numbered in
    // the order the blocks are built: x index * blocksZ + z index.
    std::vector<int> openLots;
    int seed = 7;                 // the layout's own seed: the same city for every run
    Color windowGlow{1.0f, 0.78f, 0.42f, 1};
    Color lampColor{1.0f, 0.72f, 0.38f, 1};
    // A level's own ground beyond the blocks (objects with a BoxCollider, such as a walled
    // lot): the skyline's towers keep off their boxes.
    std::vector<Object*> keepClear;

    void Awake() override;
    static void describe(Type<CityBlock>& t);

    // The centre of the street crossing nearest to the block grid's middle: a good start.
    Vec3 center() const;
    float extentX() const { return blocksX * blockSize + (blocksX + 1) * streetWidth; }
    float extentZ() const { return blocksZ * blockSize + (blocksZ + 1) * streetWidth; }

private:
    Object* part(const std::string& name, Object* parent, const Vec3& position, const Vec3& size,
                 const std::string& mesh, const Color& color, const std::string& texture = {});
    void buildGround(Object* root);
    void buildBlock(Object* root, float x0, float z0, bool open, Random& rng);
    void buildLamps(Object* root);
    void buildMap(Object* root);
    void buildParkedCars(Object* root, Random& rng);
    std::vector<GroundArea> clearGround() const;
    struct Shop {
        Object* building;
        Vec3 size;
        Vec3 outward;
    };
    std::vector<Shop> shops_;  // buildings facing a street, dressed once the blocks stand
    std::vector<Vec3> lampSpots_;
};

}  // namespace zn
