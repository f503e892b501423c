#pragma once
// Builds a night market along a street from a few numbers: two rows of stalls facing a
// walking lane (counters that block the way, posts, striped awnings, lit goods), strings
// of paper lanterns across the lane, and a gate at the market's entrance, the landmark a
// player finds the market by. It runs along the object's local z axis, entrance at -z.
// The counters and gate posts collide, so the navigation mesh baked after scene load
// keeps walkers in the lane and between the stalls.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Random;

class MarketStreet : public Component {
public:
    float length = 30;          // from the gate to the far end
    int stallsPerSide = 6;
    float laneWidth = 6;        // the walking lane between the two rows of counters
    float stallDepth = 2.2f;
    float lanternSpacing = 4;   // between the lantern strings across the lane
    int lanternLights = 8;      // lanterns that carry a real light; the rest only glow
    bool gate = true;
    int seed = 5;               // the stalls' own seed: the same market every run
    Color lanternColor{1.0f, 0.35f, 0.15f, 1};

    void Awake() override;
    static void describe(Type<MarketStreet>& t);

    float halfWidth() const { return laneWidth / 2 + stallDepth; }

private:
    Object* piece(Object* parent, const char* name, const Vec3& at, const Vec3& size, const char* mesh,
                  const Color& color, bool collides = false);
    void buildStall(Object* root, float side, float z, float width, Random& rng);
    void buildLanterns(Object* root);
    void buildGate(Object* root);
};

}  // namespace zn
