#pragma once
// Triangle meshes as plain data: procedural shapes and meshes built by code. A mesh holds
// no GL objects; the renderer uploads it on first use and again after markChanged(), so
// meshes can be made, kept and dropped in headless runs too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

// Up to four bones per vertex moving it (linear-blend skinning); weights sum to 1.
struct SkinInfluence {
    uint8_t joints[4] = {0, 0, 0, 0};
    float weights[4] = {1, 0, 0, 0};
};

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    Mesh();
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // Optional per-vertex streams, empty or one entry per vertex: a colour multiplied into
    // the surface colour (RGBA8, red in the lowest byte) and the bones that move it.
    std::vector<uint32_t> colors;
    std::vector<SkinInfluence> skin;

    // Call after editing vertices or indices so the renderer uploads them again.
    void markChanged();
    // Flat-shading-free normals: the area-weighted average of the faces at each vertex.
    void recalculateNormals();
    // Drops triangles that name missing vertices (logged); returns how many were dropped.
    int dropBrokenTriangles();
    const Bounds& bounds() const { return bounds_; }

    uint64_t id() const { return id_; }
    uint32_t revision() const { return revision_; }

    // Appends another mesh moved by `transform` (for code-built compound shapes).
    void append(const Mesh& other, const Mat4& transform = Mat4(1));

    // Procedural shapes, centred on the origin. `size` is the full extent on each axis.
    static std::shared_ptr<Mesh> box(const Vec3& size = {1, 1, 1});
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y; `height` includes both caps (clamped to at least 2 * radius).
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 20, int capRings = 6);
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);
    // On the xz plane facing up.
    static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int divisions = 1);
    // On the xy plane facing +z.
    static std::shared_ptr<Mesh> quad(float width = 1, float height = 1);

private:
    void computeBounds();
    uint64_t id_;
    uint32_t revision_ = 0;
    Bounds bounds_;
};

// The shared procedural mesh for a renderer's "mesh" name and "size": "box", "sphere",
// "capsule", "cylinder", "plane", "quad". nullptr for "" (no mesh) and unknown names
// (the caller logs). Sizes are clamped to be positive.
std::shared_ptr<Mesh> builtinMesh(const std::string& name, const Vec3& size);
bool isBuiltinMeshName(const std::string& name);

}  // namespace zn
