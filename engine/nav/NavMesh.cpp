/*
 * Turns triangles into a one-tile Detour navmesh and answers nearest-point and path queries on it.
 * NavGeometry gathers vertices and indices; bake() runs them through the Recast stages in a fixed
 * order, each fed by the one before, and ends with the tile's bytes. Both bake() and load() drop
 * the old mesh first and finish in adopt(), which builds the mesh and its query and keeps the
 * bytes in data_. A failure on either way leaves the mesh empty, and queries then return false.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/nav/NavTileCheck.h"

namespace zn {

namespace {

// bake() puts this flag on walkable polygons and the query filter asks for it; if the two
// differed, no polygon would be found.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 512;

// Recast objects freed on every way out of the bake.
struct RecastParts {
    // All start null, so an early return frees just what has been allocated by then.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    // vertices holds three floats per point, so 24 floats mean 8 points and the new triangle uses
    // 8, 9 and 10. Corners are not shared with earlier triangles.
    const int base = int(vertices.size() / 3);
    for (const Vec3& v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(const Vec3& center, const Quat& rotation, const Vec3& h) {
    const int base = int(vertices.size() / 3);
    // The bits of i choose the sides: bit 0 is x, bit 1 is y, bit 2 is z. Corner 6 is thus -x, +y,
    // +z. The face table relies on this numbering, and h holds half sizes.
    for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        Vec3 w = center + rotation * local;
        vertices.insert(vertices.end(), {w.x, w.y, w.z});
    }
    // Counter-clockwise seen from outside (Recast takes the up-facing ones as floors).
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3},   // +y
                                     {0, 1, 5}, {0, 5, 4},   // -y
                                     {1, 3, 7}, {1, 7, 5},   // +x
                                     {0, 4, 6}, {0, 6, 2},   // -x
                                     {4, 5, 7}, {4, 7, 6},   // +z
                                     {0, 2, 3}, {0, 3, 1}};  // -z
    for (auto& f : faces) triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
}

void NavGeometry::addMesh(const std::vector<Vec3>& verts, const std::vector<uint32_t>& indices) {
    const int base = int(vertices.size() / 3);
    for (const Vec3& v : verts) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    // Indices left over after the last full triple are ignored, so 7 indices give two triangles. A
    // triangle with an index out of range is dropped whole.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= verts.size() || indices[i + 1] >= verts.size() || indices[i + 2] >= verts.size()) continue;
        triangles.insert(triangles.end(), {base + int(indices[i]), base + int(indices[i + 1]), base + int(indices[i + 2])});
    }
}

uint64_t NavGeometry::hash() const {
    // FNV-1a over the raw numbers: equal geometry gives an equal key.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // The order counts: the same triangles added in another order give another key.
    mix(vertices.data(), vertices.size() * sizeof(float));
    mix(triangles.data(), triangles.size() * sizeof(int));
    return h;
}

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() { clear(); }

void NavMesh::clear() {
    // The query goes first because it points into the mesh. Freeing the mesh also frees the tile
    // copy made in adopt(); data_ is a separate copy.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    data_.clear();
}

const dtQueryFilter& NavMesh::filter() const { return *filter_; }

int NavMesh::polygonCount() const {
    if (!mesh_) return 0;
    const dtNavMesh* m = mesh_;
    // The whole navmesh is a single tile, so tile 0 holds every polygon.
    const dtMeshTile* tile = m->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

bool NavMesh::bake(const NavGeometry& g, const NavBakeSettings& s, std::string* error) {
    clear();
    // Counted on every attempt, failed ones included, since the old mesh is gone either way.
    ++version_;
    if (g.empty()) return fail(error, "no walkable geometry");
    const int nverts = int(g.vertices.size() / 3);
    const int ntris = int(g.triangles.size() / 3);

    rcConfig cfg{};
    cfg.cs = std::max(0.05f, s.cellSize);
    cfg.ch = std::max(0.05f, s.cellHeight);
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
    // World sizes become whole cells, rounded to the strict side: height and radius up, climb
    // down. With cells 0.3 wide and 0.2 high, a height of 1.9 gives 10, a climb of 0.5 gives 2 and
    // a radius of 0.5 gives 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are side lengths in cells while Recast wants areas, so 8 becomes 64.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Keeps a huge or degenerate extent from reaching the allocation below. With the smallest
    // cell, 0.05, a side may be about 409 long.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 8192 || cfg.height > 8192)
        return fail(error, str("navmesh grid of ", cfg.width, " x ", cfg.height, " cells is out of range"));

    rcContext ctx(false);
    RecastParts r;
    r.solid = rcAllocHeightfield();
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail(error, "heightfield");
    // Zero is Recast's unwalkable area; the next call marks triangles within the slope limit.
    // Steeper ones are still rasterized, so they stand as obstacles.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nverts, g.triangles.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris, *r.solid,
                              cfg.walkableClimb))
        return fail(error, "rasterize");
    // The order matters: the first filter can make low steps walkable again, and the next two then
    // take out ledges and places too low to stand in. They must run before the compact
    // heightfield, which is built from the spans still walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

    r.chf = rcAllocCompactHeightfield();
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return fail(error, "compact heightfield");
    rcFreeHeightField(r.solid);
    // Set to null so the destructor does not free it a second time.
    r.solid = nullptr;
    // Pulls the walkable area back from walls by the agent radius, so paths can treat the agent as
    // a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) return fail(error, "erode");
    // Stays false for a partition value outside the switch, which then fails below. Watershed
    // needs the distance field first, so its two calls are chained.
    bool regions = false;
    switch (s.partition) {
        case NavPartition::Watershed:
            regions = rcBuildDistanceField(&ctx, *r.chf) && rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavPartition::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavPartition::Layers: regions = rcBuildLayerRegions(&ctx, *r.chf, 0, cfg.minRegionArea); break;
    }
    if (!regions) return fail(error, "regions");
    r.cset = rcAllocContourSet();
    if (!rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset)) return fail(error, "contours");
    r.pmesh = rcAllocPolyMesh();
    if (!rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) return fail(error, "polygon mesh");
    r.dmesh = rcAllocPolyMeshDetail();
    if (!rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
        return fail(error, "detail mesh");
    if (r.pmesh->npolys == 0) return fail(error, "nothing walkable");
    // Detour stores vertex indices in 16 bits, with 0xffff kept out of use.
    if (r.pmesh->nverts >= 0xffff) return fail(error, "navmesh too big for one tile");
    for (int i = 0; i < r.pmesh->npolys; ++i) r.pmesh->flags[i] = r.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // p borrows the arrays in r, so r must live until the tile is made. The agent sizes go in as
    // world units here, not as the cell counts in cfg.
    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navSize = 0;
    if (!dtCreateNavMeshData(&p, &navData, &navSize)) return fail(error, "detour data");
    // Copied out so that Detour's buffer can be returned to Detour's own allocator at once.
    std::vector<unsigned char> bytes(navData, navData + navSize);
    dtFree(navData);
    return adopt(std::move(bytes), error);
}

bool NavMesh::load(const std::vector<unsigned char>& data, std::string* error) {
    clear();
    ++version_;
    if (data.empty()) return fail(error, "empty navmesh data");
    // Detour reads the tile as stored; check it first so damaged data never reaches it.
    std::string why;
    if (!checkNavTile(data.data(), data.size(), &why)) return fail(error, "navmesh data is damaged: " + why);
    return adopt(data, error);
}

bool NavMesh::adopt(std::vector<unsigned char> bytes, std::string* error) {
    // Detour keeps its own copy, freed with the mesh.
    auto* copy = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
    std::memcpy(copy, bytes.data(), bytes.size());
    mesh_ = dtAllocNavMesh();
    if (dtStatusFailed(mesh_->init(copy, int(bytes.size()), DT_TILE_FREE_DATA))) {
        // When init fails the mesh has not taken over the tile, so the copy is freed by hand. Once
        // init succeeds the mesh owns it, and clear() is enough in the query failure below.
        dtFree(copy);
        dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
        return fail(error, "navmesh data does not load");
    }
    query_ = dtAllocNavMeshQuery();
    // 2048 caps the nodes of one search; a search that runs out gives a partial path.
    if (dtStatusFailed(query_->init(mesh_, 2048))) {
        clear();
        return fail(error, "navmesh query");
    }
    data_ = std::move(bytes);
    return true;
}

bool NavMesh::nearestPoint(const Vec3& p, const Vec3& reach, Vec3* onMesh) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float out[3];
    // Success alone does not mean a hit: with nothing inside the reach box, ref stays 0.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &reach.x, filter_.get(), &ref, out)) || !ref) return false;
    if (onMesh) *onMesh = {out[0], out[1], out[2]};
    return true;
}

bool NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners) const {
    if (!query_) return false;
    const Vec3 reach = defaultReach();
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, &reach.x, filter_.get(), &startRef, start)) || !startRef) return false;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, &reach.x, filter_.get(), &endRef, end)) || !endRef) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    query_->findPath(startRef, endRef, start, end, filter_.get(), polys, &npolys, kMaxPathPolys);
    if (npolys == 0) return false;
    float target[3] = {end[0], end[1], end[2]};
    // If the goal cannot be reached, or the route exceeds 512 polygons, the list ends on another
    // polygon. The path then stops at that polygon's closest point to the goal.
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], end, target, nullptr);
    float straight[kMaxPathPolys * 3];
    int n = 0;
    query_->findStraightPath(start, target, polys, npolys, straight, nullptr, nullptr, &n, kMaxPathPolys);
    if (corners) {
        corners->clear();
        for (int i = 0; i < n; ++i) corners->push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    }
    // True also for a partial path, so a caller that must arrive has to compare the last corner
    // with `to`.
    return n > 0;
}

}  // namespace zn
