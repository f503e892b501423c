#pragma once
// What makes the city blocks read as a street at night, made after the blocks: shop fronts
// with lit windows, awnings and neon signs on the ground floors facing the streets, and a
// skyline beyond the playable blocks (ground, streets and lit towers out to the fog) so no
// view ends in a void. Nothing here collides or joins the navigation mesh, and it draws its
// random numbers from its own sequence so the blocks' layout stays the same for a seed.
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <vector>

namespace zn {

class Object;
class Scene;

// A building of the block ring; `outward` is the unit normal of its street face.
void addShopFront(Scene& scene, Object& building, const Vec3& size, const Vec3& outward, Random& rng);
// Puddles on the street near lamps at `lamps` (on the kerb): mirror-smooth patches that
// throw the lamps' glare back, the wet-road shine of a night street.
void addPuddles(Scene& scene, Object& root, const std::vector<Vec3>& lamps, Random& rng);
// Ground on the root's plane kept free of far towers: x from minX to maxX, z from minZ to maxZ.
struct GroundArea {
    float minX, maxX, minZ, maxZ;
};
// The skyline around a city of `extentX` by `extentZ` metres centred on `root`, its streets
// `pitch` metres apart (block plus street) lined up with the city's; no tower stands on
// `keepClear` (a level's own lot beyond the blocks).
void addSkyline(Scene& scene, Object& root, float extentX, float extentZ, float pitch, float streetWidth,
                const Color& windowGlow, Random& rng, const std::vector<GroundArea>& keepClear = {});

}  // namespace zn
