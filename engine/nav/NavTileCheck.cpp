/*
 * Checks that a block of bytes is a well-formed Detour tile of ground polygons. It reads the
 * header, bounds its counts, compares the size those counts need with the real size, and only then
 * copies arrays out and tests the indices in them. The order matters, because each stage relies on
 * limits set by the ones before. The first failure ends the check with a reason.
 */
#include "engine/nav/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace zn {
namespace {

bool bad(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// Far beyond any level, near enough that float arithmetic on it stays exact enough.
constexpr float kWorldLimit = 1.0e6f;

bool finiteInWorld(float v) { return std::isfinite(v) && std::fabs(v) < kWorldLimit; }

}  // namespace

bool checkNavTile(const unsigned char* data, size_t size, std::string* why) {
    if (size < sizeof(dtMeshHeader)) return bad(why, "tile shorter than its header");
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return bad(why, "not a Detour tile");
    if (h.version != DT_NAVMESH_VERSION) return bad(why, str("Detour tile version ", h.version));
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // A negative count would turn huge in the size_t casts below, and the upper limit of
    // 16,777,216 bounds the allocations.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return bad(why, str("tile count ", c, " out of range"));
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return bad(why, "unexpected off-mesh links");
    // The polygon loop reads details[i] with the polygon's index, so both arrays need the same
    // length.
    if (h.detailMeshCount != h.polyCount) return bad(why, "detail meshes do not match polygons");
    for (int i = 0; i < 3; ++i)
        if (!finiteInWorld(h.bmin[i]) || !finiteInWorld(h.bmax[i]) || h.bmin[i] > h.bmax[i])
            return bad(why, "tile bounds out of range");
    // Queries quantise positions with bvQuantFactor (one over the cell size) into shorts.
    auto sane = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    // NaN fails too, through isfinite. A cell size of 0.3 gives a factor of about 3.33, well
    // inside the range.
    if (!sane(h.bvQuantFactor, 1e-3f, 1e3f) || !sane(h.walkableHeight, 0, 1e3f) || !sane(h.walkableRadius, 0, 1e3f) ||
        !sane(h.walkableClimb, 0, 1e3f))
        return bad(why, "tile settings out of range");

    // The layout Detour assumes when it adds the tile.
    const size_t headerSize = align4(sizeof(dtMeshHeader));
    const size_t vertsSize = align4(sizeof(float) * 3 * size_t(h.vertCount));
    const size_t polysSize = align4(sizeof(dtPoly) * size_t(h.polyCount));
    const size_t linksSize = align4(sizeof(dtLink) * size_t(h.maxLinkCount));
    const size_t detailMeshesSize = align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
    const size_t detailVertsSize = align4(sizeof(float) * 3 * size_t(h.detailVertCount));
    const size_t detailTrisSize = align4(4 * size_t(h.detailTriCount));
    const size_t bvSize = align4(sizeof(dtBVNode) * size_t(h.bvNodeCount));
    const size_t offMeshSize = align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
    const size_t expected = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
                            detailTrisSize + bvSize + offMeshSize;
    // Must match exactly: take below moves through the data with no check of its own and relies on
    // this total.
    if (expected != size) return bad(why, str("tile holds ", size, " bytes, its counts need ", expected));

    // Copied out of the bytes, which need not be aligned for these types.
    const unsigned char* p = data + headerSize;
    auto take = [&p](size_t n) {
        const unsigned char* at = p;
        p += n;
        return at;
    };
    // Copies the elements but advances by the padded size, so the next array starts where the
    // layout puts it. An empty vector may have a null data pointer, which memcpy must not get.
    auto read = [&take](auto& array, size_t bytes) {
        const unsigned char* at = take(bytes);
        if (!array.empty()) std::memcpy(array.data(), at, array.size() * sizeof(array[0]));
    };
    std::vector<float> verts(size_t(h.vertCount) * 3), detailVerts(size_t(h.detailVertCount) * 3);
    std::vector<dtPoly> polys(size_t(h.polyCount));
    std::vector<dtPolyDetail> details(size_t(h.detailMeshCount));
    std::vector<dtBVNode> nodes(size_t(h.bvNodeCount));
    read(verts, vertsSize);
    read(polys, polysSize);
    // Links are only stepped over, since Detour builds them itself when it adds the tile.
    take(linksSize);
    read(details, detailMeshesSize);
    read(detailVerts, detailVertsSize);
    const unsigned char* tris = take(detailTrisSize);
    read(nodes, bvSize);

    // Vertices inside the bounds (with one cell of slack for rounding).
    const float slack = 1.0f + std::fabs(h.walkableClimb) + std::fabs(h.walkableHeight);
    // With a climb of 0.45 and a height of 2 the slack is 3.45 on every side.
    auto inside = [&](const float* v) {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(v[i]) || v[i] < h.bmin[i] - slack || v[i] > h.bmax[i] + slack) return false;
        return true;
    };
    for (size_t i = 0; i < verts.size(); i += 3)
        if (!inside(&verts[i])) return bad(why, "a vertex lies outside the tile");
    for (size_t i = 0; i < detailVerts.size(); i += 3)
        if (!inside(&detailVerts[i])) return bad(why, "a detail vertex lies outside the tile");

    for (size_t i = 0; i < polys.size(); ++i) {
        const dtPoly& poly = polys[i];
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return bad(why, "a polygon has a bad corner count");
        if (poly.getType() != DT_POLYTYPE_GROUND) return bad(why, "unexpected polygon type");
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return bad(why, "a polygon names a missing vertex");
            const unsigned short n = poly.neis[k];
            // Detour stores a neighbour as its index plus one, with 0 for none, so with 10
            // polygons the value 10 is the last valid one. Edges flagged DT_EXT_LINK lead to other
            // tiles and hold no polygon index.
            if (!(n & DT_EXT_LINK) && n > h.polyCount) return bad(why, "a polygon names a missing neighbour");
        }
        const dtPolyDetail& d = details[i];
        if (size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount) ||
            size_t(d.triBase) + d.triCount > size_t(h.detailTriCount))
            return bad(why, "a detail mesh lies outside its arrays");
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (size_t(d.triBase) + size_t(t));
            // Low numbers name the polygon's own corners and the rest its detail vertices: 4
            // corners and 2 detail vertices allow 0 to 5. The fourth byte holds flags, not an
            // index.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount) return bad(why, "a detail triangle names a missing vertex");
        }
    }
    // A leaf holds its polygon index; an inner node holds, as a negative number, how many nodes to
    // skip when its box is missed, so no skip may exceed the node count.
    for (const dtBVNode& n : nodes)
        if (n.i >= h.polyCount || n.i < -h.bvNodeCount) return bad(why, "a bounding-volume node is out of range");
    return true;
}

}  // namespace zn
