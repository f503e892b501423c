#include "game/world/CityDressing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace zn {
namespace {

// One shared unit box scaled by the object: every piece of dressing draws in a single
// instanced batch per texture instead of one shape per size.
MeshRenderer* box(Scene& scene, Object& parent, const char* name, const Vec3& at, const Vec3& size, const Color& color,
                  const Color& emission = {0, 0, 0, 1}, const char* texture = "") {
    Object* o = scene.createObject(name, &parent.transform());
    o->transform().localPosition = at;
    o->transform().localScale = size;
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = "box";
    r->size = Vec3(1);
    r->color = color;
    r->emission = emission;
    r->texture = texture;
    r->castShadows = false;
    return r;
}

// Saturated sign colours of a night street.
const Color kNeon[] = {{1.0f, 0.15f, 0.55f, 1}, {0.1f, 0.85f, 1.0f, 1}, {0.55f, 0.2f, 1.0f, 1},
                       {1.0f, 0.55f, 0.05f, 1}, {0.2f, 1.0f, 0.35f, 1}, {1.0f, 0.1f, 0.1f, 1}};
const Color kShopLight[] = {{1.0f, 0.85f, 0.6f, 1}, {0.75f, 0.9f, 1.0f, 1}, {1.0f, 0.7f, 0.45f, 1}};
const Color kAwning[] = {{0.55f, 0.08f, 0.1f, 1}, {0.1f, 0.3f, 0.45f, 1}, {0.15f, 0.35f, 0.15f, 1}, {0.5f, 0.4f, 0.1f, 1}};

Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void addShopFront(Scene& scene, Object& building, const Vec3& size, const Vec3& outward, Random& rng) {
    // In the building's own frame: the street face lies at half its depth along `outward`.
    const bool alongX = std::abs(outward.z) > 0.5f;  // the face runs along x
    const float width = alongX ? size.x : size.z;
    const float half = (alongX ? size.z : size.x) / 2;
    const Vec3 along = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    const float floorY = -size.y / 2;  // the building's centre is at half its height
    auto face = [&](float out, float y, float x) { return outward * (half + out) + Vec3(0, floorY + y, 0) + along * x; };
    auto extent = [&](float w, float h, float d) { return alongX ? Vec3(w, h, d) : Vec3(d, h, w); };

    const float shopW = std::max(2.0f, width - 1.2f);
    // The ground floor: a dark frame around a lit window.
    box(scene, building, "ShopFrame", face(0.06f, 1.8f, 0), extent(shopW + 0.4f, 3.6f, 0.12f), {0.08f, 0.08f, 0.09f, 1});
    const Color light = kShopLight[rng.range(0, 2)];
    auto* window = box(scene, building, "ShopWindow", face(0.14f, 1.55f, 0), extent(shopW - 0.4f, 2.3f, 0.04f),
                       scaled(light, 0.45f), scaled(light, rng.range(0.3f, 0.55f)));
    window->smoothness = 0.9f;
    // An awning over the window.
    auto* awning = box(scene, building, "Awning", face(0.75f, 3.05f, 0), extent(shopW, 0.12f, 1.4f), kAwning[rng.range(0, 3)]);
    awning->smoothness = 0.3f;
    // A neon sign: a glowing bar over the awning, sometimes a vertical blade at one end too.
    const Color neon = kNeon[rng.range(0, 5)];
    const float signW = std::min(shopW * rng.range(0.45f, 0.8f), 7.0f);
    box(scene, building, "NeonSign", face(0.2f, 3.85f, rng.range(-0.2f, 0.2f) * shopW), extent(signW, 0.5f, 0.1f),
        scaled(neon, 0.5f), neon);
    if (rng.range(0, 2) == 0) {
        const float end = (shopW / 2 - 0.4f) * (rng.range(0, 1) ? 1.0f : -1.0f);
        box(scene, building, "NeonBlade", face(0.7f, 5.6f, end), extent(0.12f, 2.6f, 0.9f), scaled(neon, 0.4f),
            kNeon[rng.range(0, 5)]);
    }
}

void addPuddles(Scene& scene, Object& root, const std::vector<Vec3>& lamps, Random& rng) {
    Object* wet = scene.createObject("Puddles", &root.transform());
    for (const Vec3& lamp : lamps) {
        if (rng.range(0, 2) == 0) continue;
        // Out from the kerb into the road, where the cars' tyres keep the water.
        Vec3 out = -lamp;
        out.y = 0;
        out = glm::length(out) > 1e-3f ? glm::normalize(out) : Vec3(1, 0, 0);
        const Vec3 at = lamp + out * rng.range(1.5f, 3.5f) + Vec3(rng.range(-2.0f, 2.0f), 0.006f, rng.range(-2.0f, 2.0f));
        auto* r = box(scene, *wet, "Puddle", at, Vec3(rng.range(1.2f, 3.2f), 0.01f, rng.range(0.8f, 2.4f)), {0.05f, 0.06f, 0.08f, 1});
        r->smoothness = 1.0f;
        r->object().transform().localRotation = eulerDegrees(Vec3(0, rng.range(0.0f, 180.0f), 0));
    }
}

void addSkyline(Scene& scene, Object& root, float extentX, float extentZ, float pitch, float streetWidth,
                const Color& windowGlow, Random& rng, const std::vector<GroundArea>& keepClear) {
    Object* sky = scene.createObject("Skyline", &root.transform());
    // Ground out to the fog, just under the city's own street so they never fight.
    const float reach = 420;
    auto* ground = box(scene, *sky, "FarGround", Vec3(0, -0.06f, 0), Vec3(2 * reach, 0.1f, 2 * reach), {0.12f, 0.13f, 0.16f, 1},
                       {0, 0, 0, 1}, "asphalt");
    ground->tiling = Vec2(2 * reach / 6, 2 * reach / 6);
    ground->smoothness = 0.7f;
    // The city's street lines carry on outwards, so the blocks sit in a larger grid.
    const float hx = extentX / 2, hz = extentZ / 2;
    const Color lane{0.7f, 0.65f, 0.45f, 1};
    for (int i = -8; i <= 8; ++i) {
        const float x = -hx + streetWidth / 2 + float(i) * pitch;
        for (float s : {-1.0f, 1.0f}) {
            const float from = hz + 20, to = reach;
            box(scene, *sky, "FarLane", Vec3(x, 0.0f, s * (from + to) / 2), Vec3(0.25f, 0.02f, to - from), lane);
        }
        const float z = -hz + streetWidth / 2 + float(i) * pitch;
        for (float s : {-1.0f, 1.0f}) {
            const float from = hx + 20, to = reach;
            box(scene, *sky, "FarLane", Vec3(s * (from + to) / 2, 0.0f, z), Vec3(to - from, 0.02f, 0.25f), lane);
        }
    }
    // Towers on the far blocks: every grid cell beyond the city's edge, two rings deep,
    // taller the further out so the skyline climbs towards the horizon.
    static const Color walls[] = {{0.3f, 0.28f, 0.3f, 1}, {0.26f, 0.29f, 0.34f, 1}, {0.34f, 0.3f, 0.26f, 1}, {0.22f, 0.23f, 0.26f, 1}};
    const float block = pitch - streetWidth;
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j) {
            const float cx = -hx + streetWidth + block / 2 + float(i) * pitch;
            const float cz = -hz + streetWidth + block / 2 + float(j) * pitch;
            const bool inside = cx > -hx && cx < hx && cz > -hz && cz < hz;
            if (inside) continue;
            const float d = std::max(std::abs(cx) - hx, std::abs(cz) - hz);
            if (d > 4.5f * pitch) continue;
            const int n = 2;  // towers per far block, side by side
            for (int k = 0; k < n; ++k) {
                const float w = block / n - 2;
                const float h = rng.range(18.0f, 40.0f) + d * rng.range(0.1f, 0.35f);
                const float depth = rng.range(block * 0.5f, block * 0.9f);
                const Vec3 at(cx - block / 2 + (float(k) + 0.5f) * (block / n), h / 2, cz + rng.range(-3.0f, 3.0f));
                // Every draw is made first, so a cleared lot leaves the other towers as they were.
                const bool onClearGround = std::any_of(keepClear.begin(), keepClear.end(), [&](const GroundArea& a) {
                    return at.x + w / 2 > a.minX && at.x - w / 2 < a.maxX && at.z + depth / 2 > a.minZ && at.z - depth / 2 < a.maxZ;
                });
                if (onClearGround) continue;
                auto* r = box(scene, *sky, "FarTower", at, Vec3(w, h, depth), walls[rng.range(0, 3)], windowGlow, "windows");
                r->tiling = Vec2(std::max(w, depth) / 12, h / 16);
            }
        }
}

}  // namespace zn
