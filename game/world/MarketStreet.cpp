/*
 * Builds a night market out of primitive meshes under its own object when it wakes: two rows of
 * stalls along local +z, lantern strings overhead and an optional gate at the near end. Awake
 * first clamps the fields, since the builders divide by and step through them, then runs the
 * builders in turn. Each makes an empty group object and hangs its parts on it through piece(), so
 * part positions are local to their group. Only the stalls draw random numbers; lanterns and gate
 * follow from the fields alone.
 */
#include "game/world/MarketStreet.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace zn {

namespace {

// Awning stripes and the glow of what a stall sells, in the colours of a night market.
const Color kAwnings[][2] = {{{0.75f, 0.1f, 0.12f, 1}, {0.95f, 0.9f, 0.8f, 1}},
                             {{0.1f, 0.35f, 0.6f, 1}, {0.9f, 0.9f, 0.95f, 1}},
                             {{0.85f, 0.5f, 0.05f, 1}, {0.3f, 0.12f, 0.05f, 1}},
                             {{0.15f, 0.5f, 0.25f, 1}, {0.95f, 0.92f, 0.7f, 1}}};
// The draws in buildStall use literal bounds, so a colour added here or to kAwnings is not picked
// until its bound is raised too.
const Color kGoods[] = {{1.0f, 0.55f, 0.1f, 1}, {0.95f, 0.2f, 0.3f, 1}, {0.3f, 0.9f, 0.4f, 1},
                        {1.0f, 0.9f, 0.4f, 1}, {0.4f, 0.7f, 1.0f, 1}};
const Color kWood{0.28f, 0.18f, 0.11f, 1};
const Color kGateRed{0.62f, 0.06f, 0.05f, 1};

// Alpha is left alone, so dimming a colour does not make it transparent; factors above 1 are used
// for emission.
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void MarketStreet::describe(Type<MarketStreet>& t) {
    t.field("length", &MarketStreet::length)
        .field("stallsPerSide", &MarketStreet::stallsPerSide)
        .field("laneWidth", &MarketStreet::laneWidth)
        .field("stallDepth", &MarketStreet::stallDepth)
        .field("lanternSpacing", &MarketStreet::lanternSpacing)
        .field("lanternLights", &MarketStreet::lanternLights)
        .field("gate", &MarketStreet::gate)
        .field("seed", &MarketStreet::seed)
        .field("lanternColor", &MarketStreet::lanternColor);
}
ZN_COMPONENT(MarketStreet)

Object* MarketStreet::piece(Object* parent, const char* name, const Vec3& at, const Vec3& size, const char* mesh,
                            const Color& color, bool collides) {
    // `at` is the centre of the part in the parent's space. The size goes to the renderer and the
    // collider rather than the transform's scale, so the two must be given the same value to
    // match.
    Object* o = scene()->createObject(name, &parent->transform());
    o->transform().localPosition = at;
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = color;
    if (collides) o->addComponent<BoxCollider>()->size = size;
    return o;
}

void MarketStreet::Awake() {
    // Bad numbers from a scene file get a sane market rather than a broken one.
    length = std::max(length, 6.0f);
    // At least one stall per side, because the count divides the length below.
    stallsPerSide = std::clamp(stallsPerSide, 1, 24);
    laneWidth = std::max(laneWidth, 2.5f);
    stallDepth = std::clamp(stallDepth, 1.0f, 5.0f);
    lanternSpacing = std::max(lanternSpacing, 1.5f);

    // The same seed and fields give the same market. Each stall takes five draws in a fixed order,
    // so adding or moving a draw changes the look of the stalls built after it.
    Random rng{uint64_t(seed)};
    Object* root = &object();
    // Each stall gets an equal slot and stands at its middle: 40 metres with 8 stalls gives slots
    // of 5, centred at 2.5, 7.5 and on to 37.5.
    const float width = length / stallsPerSide;
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < stallsPerSide; ++k) buildStall(root, side, width * (k + 0.5f), width, rng);
    buildLanterns(root);
    if (gate) buildGate(root);
}

void MarketStreet::buildStall(Object* root, float side, float z, float width, Random& rng) {
    // A stall stands at the lane's edge: its counter faces the lane, its back the kerb.
    Object* stall = scene()->createObject("Stall", &root->transform());
    // Puts the counter's inner face exactly on the lane's edge: a lane of 4 and a depth of 2 give
    // x = 3, so the stall covers 2 to 4 and the lane stays clear.
    const float x = side * (laneWidth / 2 + stallDepth / 2);
    stall->transform().localPosition = Vec3(x, 0, z);
    const float w = width - 0.5f;  // a gap between neighbours
    piece(stall, "Counter", Vec3(0, 0.5f, 0), Vec3(stallDepth, 1.0f, w), "box", kWood, true);
    // What it sells, lit from inside: a row of glowing crates on the counter.
    const Color goods = kGoods[rng.range(0, 4)];
    // The crates sit at -1, 0 and 1 times w / 3.2: with w = 4 they are 1 metre long and 1.25
    // apart, leaving 0.25 between them. Their undersides rest on the counter top at height 1.
    for (int g = 0; g < 3; ++g) {
        Object* crate = piece(stall, "Goods", Vec3(side * 0.3f, 1.15f, (g - 1) * w / 3.2f), Vec3(0.9f, 0.3f, w / 4), "box",
                              scaled(goods, 0.5f));
        crate->getComponent<MeshRenderer>()->emission = scaled(goods, rng.range(0.5f, 0.9f));
    }
    for (float end : {-1.0f, 1.0f})
        for (float depth : {-1.0f, 1.0f})
            piece(stall, "Post", Vec3(depth * (stallDepth / 2 - 0.08f), 1.3f, end * (w / 2 - 0.08f)), Vec3(0.1f, 2.6f, 0.1f),
                  "box", kWood);
    // A striped awning sloping down towards the lane.
    const auto& stripes = kAwnings[rng.range(0, 3)];
    Object* awning = scene()->createObject("Awning", &stall->transform());
    awning->transform().localPosition = Vec3(side * -0.15f, 2.75f, 0);
    // The angle changes sign with the side, so the edge nearer the lane is the lower one in both
    // rows.
    awning->transform().localRotation = eulerDegrees(Vec3(0, 0, side * 12.0f));
    const int n = 5;
    for (int s = 0; s < n; ++s) {
        // Stripes fill the width edge to edge: w = 4.5 gives five of 0.9, the first centred at
        // -1.8. An odd count puts the same colour at both ends.
        auto* r = piece(awning, "Stripe", Vec3(0, 0, -w / 2 + w * (s + 0.5f) / n), Vec3(stallDepth + 0.6f, 0.06f, w / n),
                        "box", stripes[s % 2])
                      ->getComponent<MeshRenderer>();
        r->castShadows = false;
        r->emission = scaled(stripes[s % 2], 0.08f);
    }
    // A bare bulb under the awning.
    Object* bulb = piece(stall, "Bulb", Vec3(side * 0.4f, 2.35f, 0), Vec3(0.16f, 0.16f, 0.16f), "sphere",
                         Color{1, 0.9f, 0.7f, 1});
    bulb->getComponent<MeshRenderer>()->emission = Color{1.6f, 1.3f, 0.8f, 1};
    bulb->getComponent<MeshRenderer>()->castShadows = false;
}

void MarketStreet::buildLanterns(Object* root) {
    // Strings of paper lanterns across the lane; every other string carries real lights
    // until `lanternLights` are used, the rest only glow.
    int lit = 0;
    // Strings reach over the lane and both rows of stalls. With a lane of 4 and stalls 2 deep the
    // span is 8, and the lanterns hang at -3, -1, 1 and 3.
    const float span = laneWidth + 2 * stallDepth;
    int row = 0;
    for (float z = lanternSpacing / 2; z < length; z += lanternSpacing, ++row) {
        Object* string = scene()->createObject("LanternString", &root->transform());
        string->transform().localPosition = Vec3(0, 4.6f, z);
        piece(string, "Wire", Vec3(0, 0.25f, 0), Vec3(span, 0.03f, 0.03f), "box", Color{0.05f, 0.05f, 0.05f, 1})
            ->getComponent<MeshRenderer>()
            ->castShadows = false;
        const int count = 4;
        for (int i = 0; i < count; ++i) {
            const float x = -span / 2 + span * (i + 0.5f) / count;
            // Adding the row shifts the amber lanterns from string to string: places 0 and 3 on
            // the first, 2 on the second, 1 on the third.
            const Color c = (i + row) % 3 == 0 ? Color{1.0f, 0.75f, 0.2f, 1} : lanternColor;
            Object* lantern = piece(string, "Lantern", Vec3(x, 0, 0), Vec3(0.5f, 0.6f, 0.5f), "sphere", scaled(c, 0.6f));
            auto* r = lantern->getComponent<MeshRenderer>();
            r->emission = scaled(c, 1.4f);
            r->castShadows = false;
            // Real lights go to the two middle lanterns of even rows, nearest the lane's centre.
            // The budget fills from the entrance inwards: with 3 allowed, the first string takes
            // two and the third takes one.
            if (row % 2 == 0 && (i == 1 || i == 2) && lit < lanternLights) {
                ++lit;
                auto* l = lantern->addComponent<Light>();
                l->type = LightType::Point;
                l->color = c;
                l->intensity = 2.2f;
                l->range = 9;
            }
        }
    }
}

void MarketStreet::buildGate(Object* root) {
    // A red gate over the entrance: two pillars, a double beam with a glowing sign board
    // and two big lanterns, seen from far down the street.
    Object* gateRoot = scene()->createObject("MarketGate", &root->transform());
    // Stalls start at z = 0, so the gate stands a metre in front of them, and negative z faces the
    // approaching street.
    gateRoot->transform().localPosition = Vec3(0, 0, -1.0f);
    const float half = halfWidth() + 0.6f;
    for (float side : {-1.0f, 1.0f}) {
        // Only the pillars and their bases collide; the beams, roof and sign overhead are visual.
        piece(gateRoot, "Pillar", Vec3(side * half, 3.5f, 0), Vec3(0.8f, 7.0f, 0.8f), "box", kGateRed, true);
        piece(gateRoot, "Base", Vec3(side * half, 0.4f, 0), Vec3(1.2f, 0.8f, 1.2f), "box", Color{0.2f, 0.2f, 0.22f, 1}, true);
        Object* lantern = piece(gateRoot, "GateLantern", Vec3(side * (half - 1.6f), 5.2f, -0.2f), Vec3(1.0f, 1.3f, 1.0f),
                                "sphere", scaled(lanternColor, 0.6f));
        lantern->getComponent<MeshRenderer>()->emission = scaled(lanternColor, 1.8f);
        lantern->getComponent<MeshRenderer>()->castShadows = false;
        // These two lights come on top of the `lanternLights` budget, which buildLanterns alone
        // counts.
        auto* l = lantern->addComponent<Light>();
        l->type = LightType::Point;
        l->color = lanternColor;
        l->intensity = 3;
        l->range = 12;
    }
    piece(gateRoot, "Beam", Vec3(0, 6.9f, 0), Vec3(2 * half + 2.4f, 0.6f, 1.0f), "box", kGateRed);
    piece(gateRoot, "Roof", Vec3(0, 7.5f, 0), Vec3(2 * half + 3.4f, 0.35f, 1.8f), "box", Color{0.12f, 0.1f, 0.1f, 1});
    // Ends at the pillars' centre lines, so its ends are hidden inside them, while the upper beam
    // sticks out 0.8 past each pillar's outer face.
    piece(gateRoot, "LowerBeam", Vec3(0, 5.9f, 0), Vec3(2 * half, 0.35f, 0.7f), "box", kGateRed);
    // The board's front lies at z = -0.51, just ahead of the upper beam's face at -0.5, so the
    // beam does not cover it where their heights overlap.
    Object* board = piece(gateRoot, "SignBoard", Vec3(0, 6.4f, -0.45f), Vec3(5.0f, 0.9f, 0.12f), "box",
                          Color{0.9f, 0.7f, 0.2f, 1});
    board->getComponent<MeshRenderer>()->emission = Color{1.5f, 1.0f, 0.25f, 1};
}

}  // namespace zn
