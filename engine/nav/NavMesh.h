#pragma once
// A navigation mesh baked with Recast from triangle soup, queried with Detour. No Recast or
// Detour types in this header: the crowd and the components reach them through NavMesh.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace zn {

// Walkable geometry gathered from a scene, in world space.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // A box from its world transform (centre, rotation) and half extents.
    void addBox(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    void addMesh(const std::vector<Vec3>& worldVertices, const std::vector<uint32_t>& indices);
    bool empty() const { return triangles.empty(); }
    // A digest of the geometry and settings, for the bake cache.
    uint64_t hash() const;
};

// How Recast splits the walkable area into regions before it makes polygons.
enum class NavPartition {
    Watershed,  // best polygons, slowest bake
    Monotone,   // fastest bake; long thin polygons on open ground
    Layers,     // between the two; keeps overlapping floors apart
};

// Bake parameters for a human-sized agent in a city.
struct NavBakeSettings {
    // Monotone: much faster than watershed on big open street grids, and streets are
    // long rectangles anyway.
    NavPartition partition = NavPartition::Monotone;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.45f;
    float agentMaxSlope = 45.0f;
    float regionMinSize = 8;
    float regionMergeSize = 20;
    float edgeMaxLength = 12;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6;
    float detailSampleMaxError = 1;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the current mesh; false (mesh empty, reason in `error`) when nothing walkable.
    bool bake(const NavGeometry& geometry, const NavBakeSettings& settings, std::string* error = nullptr);
    // The baked Detour data, to cache; and loading it back.
    const std::vector<unsigned char>& data() const { return data_; }
    bool load(const std::vector<unsigned char>& data, std::string* error = nullptr);
    void clear();
    bool ready() const { return mesh_ != nullptr; }
    int polygonCount() const;

    // The closest point on the mesh within `reach` (half extents of the search box).
    bool nearestPoint(const Vec3& p, const Vec3& reach, Vec3* onMesh) const;
    // Corners of the straight path from `from` to `to` (both snapped to the mesh); the
    // last corner is the reachable point nearest to `to`.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners) const;

    // --- for the crowd ---
    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const;
    // Bumped by every bake and load, so users re-place their agents.
    int version() const { return version_; }
    static Vec3 defaultReach() { return {2.0f, 4.0f, 2.0f}; }

private:
    bool adopt(std::vector<unsigned char> data, std::string* error);
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<unsigned char> data_;
    int version_ = 0;
};

}  // namespace zn
