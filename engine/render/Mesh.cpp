/*
 * Builds, repairs and merges triangle meshes and keeps their bounds and revision in step with the
 * vertices. The shape builders fill a new mesh and finish with markChanged(), which any code that
 * edits the vertices directly must also call. recalculateNormals() and append() call it
 * themselves. builtinMesh() picks a builder by name and caches the result, so many callers can
 * hold the same mesh.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <map>
#include <tuple>

#include "engine/core/Log.h"

namespace zn {
namespace {

// Starts at 1, so the constructor does not hand out id 0 first; atomic, so meshes constructed on
// different threads still get different ids.
std::atomic<uint64_t> g_nextMeshId{1};

// right and up are half extents, and right x up must point along normal: the triangles run
// counter-clockwise seen from that side, and swapping the two would turn the face around.
void addQuadFace(Mesh& m, Vec3 center, Vec3 right, Vec3 up, Vec3 normal) {
    auto base = uint32_t(m.vertices.size());
    m.vertices.push_back({center - right - up, normal, {0, 0}});
    m.vertices.push_back({center + right - up, normal, {1, 0}});
    m.vertices.push_back({center + right + up, normal, {1, 1}});
    m.vertices.push_back({center - right + up, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}

void Mesh::markChanged() {
    ++revision_;
    computeBounds();
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not from zero, so a mesh far from the origin does not get bounds
    // stretched to include it.
    bounds_.min = bounds_.max = vertices[0].position;
    for (const Vertex& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

int Mesh::dropBrokenTriangles() {
    size_t whole = indices.size() / 3 * 3;
    // Leftover indices that do not fill a triangle count as one broken triangle: 8 indices give
    // whole = 6 and dropped = 1.
    int dropped = int((indices.size() - whole) > 0);
    std::vector<uint32_t> kept;
    kept.reserve(whole);
    for (size_t i = 0; i < whole; i += 3) {
        // One index past the vertex list is enough to drop the triangle; the others keep their
        // order.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped) logWarn("mesh: dropped ", dropped, " broken triangle(s) of ", vertices.size(), " vertices");
    indices = std::move(kept);
    return dropped;
}

void Mesh::recalculateNormals() {
    for (Vertex& v : vertices) v.normal = Vec3(0);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
        // large triangles pull the shared normal more than slivers do.
        Vec3 n = glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
        vertices[a].normal += n;
        vertices[b].normal += n;
        vertices[c].normal += n;
    }
    // Vertices used by no triangle, or whose face normals cancel out, have no direction to
    // normalise and point up instead of becoming NaN.
    for (Vertex& v : vertices) v.normal = glm::length(v.normal) > 1e-12f ? glm::normalize(v.normal) : Vec3(0, 1, 0);
    markChanged();
}

void Mesh::append(const Mesh& other, const Mat4& transform) {
    // Taken before any vertex is added, so that index 0 of the other mesh lands on its first
    // copied vertex.
    auto base = uint32_t(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1, 1, 0) into (0.5, 1, 0) before normalising.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : other.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1));
        v.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(v);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
    markChanged();
}

std::shared_ptr<Mesh> Mesh::box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = glm::abs(size) * 0.5f;
    // Each face has its own four vertices, 24 in all, because a corner shared between faces could
    // hold only one normal and the edges would shade as if rounded.
    addQuadFace(*m, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {1, 0, 0});
    addQuadFace(*m, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
    addQuadFace(*m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, 1, 0});
    addQuadFace(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
    addQuadFace(*m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    addQuadFace(*m, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    m->markChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Fewer than 3 segments or 2 rings would enclose no volume, and 0 would divide by zero below.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        float phi = v * kPi;
        // The last column repeats the first position with u = 1 instead of 0; without it the final
        // strip would squeeze the whole texture backwards.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float theta = u * 2 * kPi;
            Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            m->vertices.push_back({n * radius, n, {u, v}});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b sit one above the other on neighbouring rings, segments + 1 vertices apart:
            // with 16 segments, r = 1 and s = 2 give a = 19 and b = 36.
            uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->markChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    radius = std::abs(radius);
    // height includes both caps: height 2 with radius 0.5 leaves half = 0.5. A height below twice
    // the radius leaves 0, which makes a plain sphere taller than asked.
    float half = std::max(0.0f, std::abs(height) * 0.5f - radius);  // half length of the straight part
    // Rings from the bottom pole to the top pole; the two middle rings repeat the equator
    // shifted by +-half so the cylinder part is one band.
    std::vector<std::pair<float, float>> rings;  // (y offset, phi)
    for (int r = 0; r <= capRings; ++r) rings.push_back({-half, kPi * 0.5f * float(r) / float(capRings)});
    for (int r = 0; r <= capRings; ++r) rings.push_back({half, kPi * 0.5f + kPi * 0.5f * float(r) / float(capRings)});
    float total = 2 * half + 2 * radius;
    for (size_t r = 0; r < rings.size(); ++r) {
        auto [yOff, phi] = rings[r];
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float theta = u * 2 * kPi;
            Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            Vec3 p = n * radius + Vec3(0, yOff, 0);
            // v follows the height, not the ring number, so the texture is spread evenly over caps
            // and straight part; the test covers a capsule of zero size.
            m->vertices.push_back({p, n, {u, total > 0 ? (p.y + total * 0.5f) / total : 0}});
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = uint32_t(r * size_t(segments + 1) + size_t(s)), b = a + uint32_t(segments + 1);
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->markChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    radius = std::abs(radius);
    float h = std::abs(height) * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        float u = float(s) / float(segments);
        float theta = u * 2 * kPi;
        Vec3 n{std::cos(theta), 0, std::sin(theta)};
        m->vertices.push_back({n * radius + Vec3(0, -h, 0), n, {u, 0}});
        // Bottom and top vertices alternate, so column s starts at index 2 * s and its top is the
        // next one.
        m->vertices.push_back({n * radius + Vec3(0, h, 0), n, {u, 1}});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = uint32_t(2 * s);
        m->indices.insert(m->indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // The caps get vertices of their own, since their normals point along the axis while the
    // side's point outwards.
    for (float side : {-1.0f, 1.0f}) {
        auto center = uint32_t(m->vertices.size());
        Vec3 n{0, side, 0};
        m->vertices.push_back({{0, side * h, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            float theta = float(s) / float(segments) * 2 * kPi;
            Vec3 d{std::cos(theta), 0, std::sin(theta)};
            m->vertices.push_back({d * radius + n * h, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}});
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t a = center + 1 + uint32_t(s);
            // Seen from outside, the angle runs the opposite way on the two caps, so the order is
            // swapped to make both face outwards.
            if (side > 0) m->indices.insert(m->indices.end(), {center, a + 1, a});
            else m->indices.insert(m->indices.end(), {center, a, a + 1});
        }
    }
    m->markChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, int divisions) {
    auto m = std::make_shared<Mesh>();
    // At least 1 because it is a divisor; at 256 the grid already has 257 * 257 = 66049 vertices.
    divisions = std::clamp(divisions, 1, 256);
    width = std::abs(width);
    depth = std::abs(depth);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            float u = float(x) / float(divisions), v = float(z) / float(divisions);
            m->vertices.push_back({{(u - 0.5f) * width, 0, (0.5f - v) * depth}, {0, 1, 0}, {u, v}});
        }
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            uint32_t a = uint32_t(z * (divisions + 1) + x), b = a + uint32_t(divisions + 1);
            // z falls as v grows, so this order makes the triangles face up, matching the normal.
            m->indices.insert(m->indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    m->markChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    addQuadFace(*m, {0, 0, 0}, {std::abs(width) * 0.5f, 0, 0}, {0, std::abs(height) * 0.5f, 0}, {0, 0, 1});
    m->markChanged();
    return m;
}

bool isBuiltinMeshName(const std::string& n) {
    return n == "box" || n == "sphere" || n == "capsule" || n == "cylinder" || n == "plane" || n == "quad";
}

std::shared_ptr<Mesh> builtinMesh(const std::string& name, const Vec3& sizeIn) {
    if (!isBuiltinMeshName(name)) return nullptr;
    // Signs are dropped and zero sizes raised slightly, so shapes do not collapse and (-1, 2, 3)
    // shares its cache entry with (1, 2, 3).
    Vec3 size = glm::max(glm::abs(sizeIn), Vec3(1e-4f));
    // Shapes are shared per name and size: a city block reuses a handful of them.
    static std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<Mesh>> cache;
    auto key = std::make_tuple(name, size.x, size.y, size.z);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Scene shapes are mostly small on screen (limbs, lamp heads, bollards): modest
    // tessellation keeps a street of them cheap on a phone and on software GL.
    std::shared_ptr<Mesh> m;
    // Capsules and cylinders stay round by using the larger of x and z as diameter: size (1, 2, 3)
    // gives radius 1.5.
    if (name == "box") m = Mesh::box(size);
    else if (name == "sphere") {
        // A sphere of diameter 1, so multiplying by size gives exactly the requested extents.
        m = Mesh::sphere(0.5f, 16, 10);
        for (Vertex& v : m->vertices) v.position *= size;
        // Uneven scaling tilts the surface away from the old normals; even scaling leaves them
        // right, so the smooth originals are kept.
        if (size.x != size.y || size.y != size.z) m->recalculateNormals();
        // The bounds still describe the unit sphere if the normals were not recalculated.
        m->markChanged();
    } else if (name == "capsule") m = Mesh::capsule(0.5f * std::max(size.x, size.z), size.y);
    else if (name == "cylinder") m = Mesh::cylinder(0.5f * std::max(size.x, size.z), size.y);
    else if (name == "plane") m = Mesh::plane(size.x, size.z);
    else m = Mesh::quad(size.x, size.y);
    // The cache keeps its own reference, so a shape outlives its users, and editing a returned
    // mesh changes it for everyone who asked for that name and size.
    cache.emplace(key, m);
    return m;
}

}  // namespace zn
