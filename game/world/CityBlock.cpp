/*
 * Builds a whole city under its own object in one pass when it awakes: ground, blocks, lamps,
 * parked cars, minimap slabs and then the dressing. The order matters, because building the blocks
 * fills shops_ and building the lamps fills lampSpots_, and the dressing step reads both lists
 * before they are cleared. Blocks and parked cars draw from one random sequence in turn, so an
 * added or removed draw shifts whatever is drawn after it. Positions are worked out in the city's
 * own plane with the grid centred on the origin, and each builder derives the same block corners
 * from the extents.
 */
#include "game/world/CityBlock.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CityDressing.h"

namespace zn {

void CityBlock::describe(Type<CityBlock>& t) {
    t.field("blocksX", &CityBlock::blocksX)
        .field("blocksZ", &CityBlock::blocksZ)
        .field("blockSize", &CityBlock::blockSize)
        .field("streetWidth", &CityBlock::streetWidth)
        .field("sidewalkWidth", &CityBlock::sidewalkWidth)
        .field("minHeight", &CityBlock::minHeight)
        .field("maxHeight", &CityBlock::maxHeight)
        .field("buildingsPerSide", &CityBlock::buildingsPerSide)
        .field("lampSpacing", &CityBlock::lampSpacing)
        .field("lampLights", &CityBlock::lampLights)
        .field("parkedCars", &CityBlock::parkedCars)
        .field("openLots", &CityBlock::openLots)
        .field("seed", &CityBlock::seed)
        .field("windowGlow", &CityBlock::windowGlow)
        .field("lampColor", &CityBlock::lampColor)
        .field("keepClear", &CityBlock::keepClear)
        .check("keepClear", [](const CityBlock& c) -> std::string {
            // Reports the first object that lacks a box. Empty entries pass, and clearGround skips
            // both kinds at run time.
            for (const Object* o : c.keepClear)
                if (o && !o->getComponent<BoxCollider>()) return "\"" + o->name + "\" has no BoxCollider to keep clear";
            return "";
        });
}
ZN_COMPONENT(CityBlock)

Vec3 CityBlock::center() const { return transform().position(); }

Object* CityBlock::part(const std::string& name, Object* parent, const Vec3& position, const Vec3& size,
                        const std::string& mesh, const Color& color, const std::string& texture) {
    // The size goes on the mesh and the transform's scale is left alone, so children of a part are
    // placed in plain units. No collider is added here; callers that need one add it themselves
    // with the same size.
    Object* o = scene()->createObject(name, &parent->transform());
    o->transform().localPosition = position;
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = color;
    r->texture = texture;
    return o;
}

void CityBlock::Awake() {
    // Bad numbers from a scene file get sane ones rather than a broken city.
    blocksX = std::clamp(blocksX, 1, 8);
    blocksZ = std::clamp(blocksZ, 1, 8);
    blockSize = std::max(blockSize, 12.0f);
    streetWidth = std::max(streetWidth, 4.0f);
    // blockSize must be raised first, since a quarter of it is the upper bound: at the smallest
    // block of 12 that is 3, still above the lower bound of 0.5 as clamp requires. It also leaves
    // at least half of the block's side for buildings.
    sidewalkWidth = std::clamp(sidewalkWidth, 0.5f, blockSize / 4);
    maxHeight = std::max(maxHeight, minHeight);
    buildingsPerSide = std::clamp(buildingsPerSide, 1, 8);
    // This is the step of the loop in buildLamps, which would never end with a step of zero.
    lampSpacing = std::max(lampSpacing, 4.0f);

    Random rng{uint64_t(seed)};
    Object* root = &object();
    buildGround(root);
    // The low corner of the first block, one street in from the city's edge. With the default
    // numbers the extent is 2 * 36 + 3 * 12 = 108, so blocks start at -54 + 12 = -42 and at -42 +
    // 48 = 6.
    const float x0 = -extentX() / 2 + streetWidth;
    const float z0 = -extentZ() / 2 + streetWidth;
    for (int i = 0; i < blocksX; ++i)
        for (int j = 0; j < blocksZ; ++j)
            buildBlock(root, x0 + i * (blockSize + streetWidth), z0 + j * (blockSize + streetWidth),
                       std::find(openLots.begin(), openLots.end(), i * blocksZ + j) != openLots.end(), rng);
    buildLamps(root);
    buildParkedCars(root, rng);
    buildMap(root);
    // Dressing draws from its own sequence: the blocks stay as they were for a seed.
    Random dressing{uint64_t(seed) * 7919 + 1};
    // Runs after the parked cars, and from a separate sequence, so a change in how many draws a
    // shop front makes moves neither buildings nor cars. It does move the puddles and the skyline,
    // which draw later from the same sequence.
    for (const Shop& s : shops_) addShopFront(*scene(), *s.building, s.size, s.outward, dressing);
    shops_.clear();
    addPuddles(*scene(), *root, lampSpots_, dressing);
    lampSpots_.clear();
    // The fifth argument is the pitch of the grid, one block plus one street (48 by default), so
    // the far towers and lanes line up with the city's own.
    addSkyline(*scene(), *root, extentX(), extentZ(), blockSize + streetWidth, streetWidth, windowGlow, dressing, clearGround());
}

std::vector<GroundArea> CityBlock::clearGround() const {
    // Each box's footprint in the city's own plane, as the corners' bounds.
    std::vector<GroundArea> out;
    const Transform& city = transform();
    for (const Object* o : keepClear) {
        const auto* box = o ? o->getComponent<BoxCollider>() : nullptr;
        if (!box) continue;
        const Transform& t = o->transform();
        // The bounds start inside out, so the first corner sets all four.
        GroundArea a{1e9f, -1e9f, 1e9f, -1e9f};
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                // Corners go from the box's frame to the world and then back through the city's
                // position and rotation. The result is aligned to the city's axes, so a turned box
                // gets a larger area: 10 by 4 turned by 45 degrees covers about 9.9 by 9.9.
                const Vec3 world = t.position() + t.rotation() * (box->center + Vec3(sx * box->size.x, 0, sz * box->size.z));
                const Vec3 local = glm::inverse(city.rotation()) * (world - city.position());
                a.minX = std::min(a.minX, local.x), a.maxX = std::max(a.maxX, local.x);
                a.minZ = std::min(a.minZ, local.z), a.maxZ = std::max(a.maxZ, local.z);
            }
        out.push_back(a);
    }
    return out;
}

void CityBlock::buildGround(Object* root) {
    // A box, not a plane: an infinite plane would overlap every trigger volume.
    const Vec3 size(extentX() + 40, 1, extentZ() + 40);
    // One unit thick and centred at -0.5, so the road surface lies at height 0, which the heights
    // of the other builders count from.
    Object* g = part("Street", root, Vec3(0, -0.5f, 0), size, "box", Color{0.16f, 0.17f, 0.2f, 1}, "asphalt");
    auto* r = g->getComponent<MeshRenderer>();
    // One texture tile covers 6 units whatever the size of the city.
    r->tiling = Vec2(size.x / 6, size.z / 6);
    r->smoothness = 0.75f;  // wet asphalt catches the lamps
    r->castShadows = false;
    g->addComponent<BoxCollider>()->size = size;
    // Lane markings along the streets between the blocks.
    for (int i = 0; i <= blocksX; ++i) {
        // There is one more street than there are blocks, hence the inclusive loop. By default the
        // centre lines fall at -48, 0 and 48.
        const float x = -extentX() / 2 + streetWidth / 2 + i * (blockSize + streetWidth);
        // The parent's origin is at -0.5, so 0.51 puts the mark's centre at 0.01 and its top at
        // 0.02, just above the road.
        part("LaneMark", g, Vec3(0, 0.51f, 0) + Vec3(x, 0, 0), Vec3(0.25f, 0.02f, extentZ()), "box",
             Color{0.85f, 0.8f, 0.55f, 1})->getComponent<MeshRenderer>()->castShadows = false;
    }
    for (int j = 0; j <= blocksZ; ++j) {
        const float z = -extentZ() / 2 + streetWidth / 2 + j * (blockSize + streetWidth);
        part("LaneMark", g, Vec3(0, 0.51f, z), Vec3(extentX(), 0.02f, 0.25f), "box", Color{0.85f, 0.8f, 0.55f, 1})
            ->getComponent<MeshRenderer>()
            ->castShadows = false;
    }
}

void CityBlock::buildMap(Object* root) {
    // What the minimap shows under its marks: the streets light, the blocks dark and the open
    // lots between, drawn only for the minimap camera (the "Radar" layer). It lies on the
    // ground, under every mark (the blips high above their objects, an objective arrow a few
    // metres up), and glows by its own colour, so the map reads the same in any level's light.
    const int radar = layerFromName("Radar");
    // Without that layer no map is built, as the slabs would have no layer to keep them to the
    // minimap.
    if (radar < 0) return;
    Object* map = scene()->createObject("Map", &root->transform());
    auto slab = [&](const Vec3& at, const Vec3& size, const Color& c) {
        Object* o = part("MapArea", map, at, size, "box", c);
        o->layer = radar;
        auto* r = o->getComponent<MeshRenderer>();
        r->emission = c;
        r->castShadows = false;
    };
    // Above the sidewalk's top at 0.16. The street slab spans 0.175 to 0.225 and the block slabs,
    // 0.05 higher, rest on top of it, so they cover it from above.
    constexpr float kHeight = 0.2f;
    slab(Vec3(0, kHeight, 0), Vec3(extentX(), 0.05f, extentZ()), Color{0.36f, 0.42f, 0.6f, 1});
    const float x0 = -extentX() / 2 + streetWidth, z0 = -extentZ() / 2 + streetWidth;
    for (int i = 0; i < blocksX; ++i)
        for (int j = 0; j < blocksZ; ++j) {
            // The same numbering as in Awake; the two must agree or the map shows lots in the
            // wrong places.
            const bool open = std::find(openLots.begin(), openLots.end(), i * blocksZ + j) != openLots.end();
            const Vec3 centre(x0 + i * (blockSize + streetWidth) + blockSize / 2, kHeight + 0.05f,
                              z0 + j * (blockSize + streetWidth) + blockSize / 2);
            slab(centre, Vec3(blockSize, 0.05f, blockSize), open ? Color{0.2f, 0.24f, 0.34f, 1} : Color{0.09f, 0.11f, 0.18f, 1});
        }
}

void CityBlock::buildBlock(Object* root, float bx, float bz, bool open, Random& rng) {
    Object* block = scene()->createObject("Block", &root->transform());
    // bx and bz are the block's low corner, while the object sits at its centre, so everything
    // below is placed around zero.
    block->transform().localPosition = Vec3(bx + blockSize / 2, 0, bz + blockSize / 2);
    Object* walk = part("Sidewalk", block, Vec3(0, 0.08f, 0), Vec3(blockSize, 0.16f, blockSize), "box",
                        Color{0.42f, 0.42f, 0.45f, 1}, "concrete");
    walk->getComponent<MeshRenderer>()->tiling = Vec2(blockSize / 3, blockSize / 3);
    walk->addComponent<BoxCollider>()->size = Vec3(blockSize, 0.16f, blockSize);
    // An open lot keeps its paving and returns before any random draw, so opening a block changes
    // the heights and colours of the blocks built after it.
    if (open) {
        block->name = "Lot";
        return;
    }

    // Buildings stand in a ring along the block's edge, leaving a courtyard in the middle.
    const float inner = blockSize - 2 * sidewalkWidth;
    // At most a third of the inner side, so two facing rows leave at least a third free between
    // them. By default inner is 30, depth 10 and the courtyard 10 wide.
    const float depth = std::min(12.0f, inner / 3);
    const float width = inner / buildingsPerSide;
    static const Color walls[] = {{0.35f, 0.3f, 0.32f, 1}, {0.3f, 0.33f, 0.38f, 1}, {0.4f, 0.34f, 0.28f, 1},
                                  {0.26f, 0.27f, 0.3f, 1}};
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < buildingsPerSide; ++k) {
            // Sides 0 and 2 run the full length and own the corners; sides 1 and 3 drop their
            // first and last places. With 3 per side that makes 3 + 1 + 3 + 1 = 8 buildings. With
            // 1 or 2 per side nothing is dropped.
            if (side % 2 == 1 && (k == 0 || k == buildingsPerSide - 1) && buildingsPerSide > 2) continue;  // corners taken
            const float along = -inner / 2 + width * (k + 0.5f);
            const float h = rng.range(minHeight, maxHeight);
            // Leaves a gap of 0.6 between neighbours in a row.
            const float w = width - 0.6f;
            Vec3 pos, size;
            const float edge = inner / 2 - depth / 2;
            switch (side) {
                case 0: pos = Vec3(along, h / 2, -edge); size = Vec3(w, h, depth); break;
                case 1: pos = Vec3(edge, h / 2, along); size = Vec3(depth, h, w); break;
                case 2: pos = Vec3(along, h / 2, edge); size = Vec3(w, h, depth); break;
                default: pos = Vec3(-edge, h / 2, along); size = Vec3(depth, h, w); break;
            }
            // The extra 0.16 stands the building on top of the sidewalk slab.
            Object* b = part("Building", block, pos + Vec3(0, 0.16f, 0), size, "box", walls[rng.range(0, 3)], "windows");
            auto* r = b->getComponent<MeshRenderer>();
            r->emission = windowGlow;
            // The facade texture holds 8 x 8 windows: one tile spans about 8 storeys.
            r->tiling = Vec2(std::max(size.x, size.z) / 12, h / 16);
            b->addComponent<BoxCollider>()->size = size;
            // Indexed by side, so the order must match the cases of the switch above: each vector
            // points from the courtyard to the street.
            static const Vec3 outward[] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
            shops_.push_back({b, size, outward[side]});
        }
    }
}

namespace {
// A lit lamp's ballast hums, quietly and only close by: the audio system lets the few
// nearest lamps sound, so a street of them never becomes a drone.
void addHum(Object& head) {
    auto* hum = head.addComponent<AudioSource>();
    hum->clip = AudioClip::named("lamp_hum");
    hum->loop = true;
    hum->volume = 0.1f;
    hum->spatialBlend = 1;
    hum->minDistance = 1;
    hum->maxDistance = 9;
    // Started by hand once the clip and the ranges are set, and only if the source can play now.
    if (hum->isActiveAndEnabled()) hum->Play();
}
}  // namespace

void CityBlock::buildLamps(Object* root) {
    // Lamps stand along each block's street sides. The ones nearest the middle, where a
    // level starts, carry real lights; the rest only glow.
    const float x0 = -extentX() / 2 + streetWidth;
    const float z0 = -extentZ() / 2 + streetWidth;
    std::vector<Vec3> spots;
    for (int i = 0; i < blocksX; ++i)
        for (int j = 0; j < blocksZ; ++j) {
            const float bx = x0 + i * (blockSize + streetWidth), bz = z0 + j * (blockSize + streetWidth);
            const float e = 1.0f;
            // The small allowance keeps a last lamp that rounding would push just past the end. By
            // default t takes the values 1 and 19, since 37 lies beyond 35.
            for (float t = e; t <= blockSize - e + 0.01f; t += lampSpacing)
                for (const Vec3& p : {Vec3(bx + t, 0, bz + e), Vec3(bx + t, 0, bz + blockSize - e), Vec3(bx + e, 0, bz + t),
                                      Vec3(bx + blockSize - e, 0, bz + t)})
                    spots.push_back(p);
        }
    // Distance is measured from the city's origin. The stable sort keeps equally distant spots in
    // the order they were built, so the same lamps get the lights on each run.
    std::stable_sort(spots.begin(), spots.end(), [](const Vec3& a, const Vec3& b) { return glm::length(a) < glm::length(b); });
    // Kept for addPuddles, which walks the spots in this sorted order while drawing random
    // numbers.
    lampSpots_ = spots;
    for (size_t n = 0; n < spots.size(); ++n) {
        Object* lamp = scene()->createObject("StreetLamp", &root->transform());
        lamp->transform().localPosition = spots[n];
        part("Pole", lamp, Vec3(0, 2.6f, 0), Vec3(0.16f, 5.2f, 0.16f), "cylinder", Color{0.15f, 0.15f, 0.17f, 1});
        Object* head = part("LampHead", lamp, Vec3(0, 5.3f, 0), Vec3(0.55f, 0.3f, 0.55f), "sphere", lampColor);
        head->getComponent<MeshRenderer>()->emission = lampColor;
        head->getComponent<MeshRenderer>()->castShadows = false;
        lamp->addComponent<CapsuleCollider>()->radius = 0.15f;
        // The spots are sorted, so counting from the front lights the nearest ones. Zero or less
        // lights none.
        if (int(n) < lampLights) {
            auto* l = head->addComponent<Light>();
            l->type = LightType::Point;
            l->color = lampColor;
            l->intensity = 2.4f;
            l->range = 16;
            addHum(*head);
        }
    }
}

void CityBlock::buildParkedCars(Object* root, Random& rng) {
    static const Color paints[] = {{0.6f, 0.08f, 0.08f, 1}, {0.1f, 0.2f, 0.5f, 1}, {0.8f, 0.75f, 0.7f, 1},
                                   {0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.45f, 0.25f, 1}};
    const float x0 = -extentX() / 2;
    for (int c = 0; c < parkedCars; ++c) {
        // Along the kerb of the vertical streets, nose forward.
        const int street = rng.range(0, blocksX);
        // Cars alternate between the two kerbs of the chosen street, 1.6 in from either side. For
        // the default street 1, which spans -6 to 6, even cars stand at -4.4 and odd ones at 4.4.
        const float x = x0 + street * (blockSize + streetWidth) + (c % 2 ? streetWidth - 1.6f : 1.6f);
        const float z = rng.range(-extentZ() / 2 + streetWidth, extentZ() / 2 - streetWidth);
        Object* car = scene()->createObject("ParkedCar", &root->transform());
        car->transform().localPosition = Vec3(x, 0, z);
        const Color paint = paints[rng.range(0, 4)];
        Object* body = part("Body", car, Vec3(0, 0.75f, 0), Vec3(1.8f, 0.7f, 4.2f), "box", paint);
        body->getComponent<MeshRenderer>()->smoothness = 0.8f;
        part("Cabin", car, Vec3(0, 1.35f, -0.2f), Vec3(1.6f, 0.55f, 2.2f), "box", Color{0.08f, 0.1f, 0.14f, 1})
            ->getComponent<MeshRenderer>()
            ->smoothness = 0.9f;
        for (int w = 0; w < 4; ++w) {
            // Odd wheels go to the positive x side, and the first two to the front.
            Object* wheel = part("Wheel", car, Vec3(w % 2 ? 0.85f : -0.85f, 0.38f, w < 2 ? 1.35f : -1.35f),
                                 Vec3(0.76f, 0.3f, 0.76f), "cylinder", Color{0.05f, 0.05f, 0.05f, 1});
            // The cylinder's axis is upright, so a quarter turn about z lays it along the axle.
            wheel->transform().localRotation = eulerDegrees(Vec3(0, 0, 90));
        }
        // Centred 0.01 behind the body's rear face at -2.1, so the strip stays visible.
        Object* tail = part("TailLights", car, Vec3(0, 0.85f, -2.11f), Vec3(1.5f, 0.12f, 0.02f), "box",
                            Color{0.5f, 0.02f, 0.02f, 1});
        tail->getComponent<MeshRenderer>()->emission = Color{0.9f, 0.05f, 0.05f, 1};
        // One box stands for the whole car. The car's origin is on the ground, so the centre is
        // raised by half the height.
        auto* col = car->addComponent<BoxCollider>();
        col->size = Vec3(1.8f, 1.6f, 4.2f);
        col->center = Vec3(0, 0.8f, 0);
    }
}

}  // namespace zn
