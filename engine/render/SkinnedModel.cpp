/*
 * Loads a glTF file into one skinned mesh with its joint names and inverse bind matrices.
 * readSkinnedModel() reads and parses the file, then build() pulls every vertex stream through
 * readFloats() and gives up with a reason at the first thing it cannot use. The x axis is mirrored
 * on the way in, which has to happen alike in positions, normals, matrices and triangle winding.
 * loadSkinnedModel() puts a locked cache, keyed by path, in front of this.
 */
#include "engine/render/SkinnedModel.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/RenderData.h"

namespace zn {
namespace {

// Reads accessor `index` element by element as floats (normalised integers scaled to 0..1).
bool readFloats(const tinygltf::Model& m, int index, int components, std::vector<float>& out, std::string& why) {
    if (index < 0 || size_t(index) >= m.accessors.size()) return why = "missing accessor", false;
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    const int have = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    // The one mismatch let through is three components where four are wanted, so an RGB colour
    // stream works and gets alpha 1 below.
    if (have != components && !(components == 4 && have == 3)) return why = "accessor has the wrong type", false;
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return why = "accessor without data", false;
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) return why = "buffer view without a buffer", false;
    const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (size <= 0) return why = "unknown component type", false;
    // A stride of 0 means tightly packed elements: 12 bytes for a vector of three floats.
    const size_t stride = v.byteStride ? v.byteStride : size_t(size * have);
    const size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: ten 12-byte elements at stride
    // 32 need 32 * 9 + 12 = 300 bytes after the start.
    if (a.count > 0 && start + stride * (a.count - 1) + size_t(size * have) > data.size())
        return why = "accessor runs past its buffer", false;
    out.resize(a.count * size_t(components));
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int c = 0; c < components; ++c) {
            float value = 1;  // a missing alpha
            if (c < have) {
                const unsigned char* q = p + c * size;
                switch (a.componentType) {
                    // Copied rather than cast, because the bytes may not be aligned for a float.
                    case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, q, 4); break;
                    // Joint numbers arrive unnormalised and must stay whole (7 gives 7.0), while a
                    // normalised weight or colour of 255 gives 1.0.
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = a.normalized ? *q / 255.0f : float(*q); break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        uint16_t s;
                        std::memcpy(&s, q, 2);
                        value = a.normalized ? s / 65535.0f : float(s);
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        uint32_t u;
                        std::memcpy(&u, q, 4);
                        value = float(u);
                        break;
                    }
                    default: return why = "unsupported component type", false;
                }
            }
            out[i * size_t(components) + size_t(c)] = value;
        }
    }
    return true;
}

// The flip is its own inverse, so the result does to a mirrored point what m does to the original
// one: a move by (2, 0, 0) becomes a move by (-2, 0, 0).
Mat4 mirrorX(const Mat4& m) {
    const Mat4 f = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    return f * m * f;
}

// Red goes in the lowest byte, so opaque red packs to 0xFF0000FF. Values outside 0..1 are clamped
// first, or they would spill into the neighbouring channel.
uint32_t packColor(float r, float g, float b, float a) {
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

// Uses the first skin and the first mesh only, merging all of that mesh's primitives into one. On
// false, `out` may be partly filled and must be dropped, as readSkinnedModel() does.
bool build(const tinygltf::Model& m, SkinnedModel& out, std::string& why) {
    if (m.skins.empty()) return why = "no skin", false;
    const tinygltf::Skin& skin = m.skins[0];
    if (skin.joints.empty() || skin.joints.size() > size_t(kMaxSkinJoints))
        return why = "the skin has no joints or more than " + std::to_string(kMaxSkinJoints), false;
    for (int j : skin.joints) {
        if (j < 0 || size_t(j) >= m.nodes.size()) return why = "a joint names a missing node", false;
        // Names keep the skin's joint order. The inverse bind matrices and the joint numbers
        // stored in the vertices index the same order, so none of them can be sorted or filtered
        // alone.
        out.jointNames.push_back(m.nodes[size_t(j)].name);
    }
    if (skin.inverseBindMatrices >= 0) {
        std::vector<float> f;
        if (!readFloats(m, skin.inverseBindMatrices, 16, f, why)) return why = "inverse bind matrices: " + why, false;
        if (f.size() != skin.joints.size() * 16) return why = "one inverse bind matrix per joint expected", false;
        // glTF stores matrices column by column, as glm does, so the 16 floats are taken without a
        // transpose.
        for (size_t j = 0; j < skin.joints.size(); ++j) out.inverseBind.push_back(mirrorX(glm::make_mat4(&f[j * 16])));
    } else {
        // glTF lets a skin leave these matrices out, which means identity for every joint.
        out.inverseBind.assign(skin.joints.size(), Mat4(1));
    }
    if (m.meshes.empty()) return why = "no mesh", false;
    auto mesh = std::make_shared<Mesh>();
    for (const tinygltf::Primitive& p : m.meshes[0].primitives) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return why = "only triangle lists are drawn", false;
        // Gives -1 for an absent attribute: readFloats() then rejects a required one as a missing
        // accessor, and the optional ones are tested for it first.
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        std::vector<float> pos, nrm, uv, col, jnt, wgt;
        if (!readFloats(m, attr("POSITION"), 3, pos, why)) return why = "POSITION: " + why, false;
        if (!readFloats(m, attr("JOINTS_0"), 4, jnt, why)) return why = "JOINTS_0: " + why, false;
        if (!readFloats(m, attr("WEIGHTS_0"), 4, wgt, why)) return why = "WEIGHTS_0: " + why, false;
        const size_t n = pos.size() / 3;
        if (jnt.size() != n * 4 || wgt.size() != n * 4) return why = "skin streams do not match the positions", false;
        // Normals, texture coordinates and colours are optional: a stream that is absent,
        // unreadable or of the wrong length is ignored instead of failing the model.
        const bool hasNormals = attr("NORMAL") >= 0 && readFloats(m, attr("NORMAL"), 3, nrm, why) && nrm.size() == n * 3;
        const bool hasUv = attr("TEXCOORD_0") >= 0 && readFloats(m, attr("TEXCOORD_0"), 2, uv, why) && uv.size() == n * 2;
        const bool hasColor = attr("COLOR_0") >= 0 && readFloats(m, attr("COLOR_0"), 4, col, why) && col.size() == n * 4;
        // The material's base colour is multiplied into the vertex colours, so primitives with
        // different materials can share one mesh. Without a usable material it stays white and
        // changes nothing.
        Vec4 tint(1);
        if (p.material >= 0 && size_t(p.material) < m.materials.size()) {
            const auto& f = m.materials[size_t(p.material)].pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) tint = Vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
        }
        // Each primitive counts its vertices from 0, so its indices are shifted by what is already
        // in the mesh: after a first primitive of 100 vertices, index 5 becomes 105.
        const auto base = uint32_t(mesh->vertices.size());
        for (size_t i = 0; i < n; ++i) {
            Vertex v;
            v.position = {-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
            if (hasNormals) v.normal = {-nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
            if (hasUv) v.uv = {uv[i * 2], uv[i * 2 + 1]};
            mesh->vertices.push_back(v);
            Vec4 c = hasColor ? Vec4(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]) : Vec4(1);
            c *= tint;
            mesh->colors.push_back(packColor(c.r, c.g, c.b, c.a));
            SkinInfluence s;
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                const float joint = jnt[i * 4 + size_t(k)];
                const float w = std::max(0.0f, wgt[i * 4 + size_t(k)]);
                // Checked while still a float, before the narrowing to a byte could wrap a large
                // number round to a valid joint.
                if (joint >= float(skin.joints.size())) return why = "a vertex names a joint the skin does not have", false;
                s.joints[k] = uint8_t(joint);
                s.weights[k] = w;
                total += w;
            }
            if (total <= 0) return why = "a vertex has no bone weight", false;
            // Scales the weights to sum to 1, since any other sum would shrink or stretch the
            // skinned vertex: 3, 1, 0, 0 becomes 0.75, 0.25, 0, 0. The check above keeps the
            // divisor positive.
            for (float& w : s.weights) w /= total;
            mesh->skin.push_back(s);
        }
        std::vector<float> idx;
        if (p.indices >= 0) {
            if (!readFloats(m, p.indices, 1, idx, why)) return why = "indices: " + why, false;
        } else {
            // Without indices, vertices are taken in order, three to a triangle.
            for (size_t i = 0; i < n; ++i) idx.push_back(float(i));
        }
        // Written as i + 2 < size so that an empty list is skipped without unsigned underflow and
        // one or two leftover indices are ignored.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // Mirroring turns the winding round: swap two corners back.
            const uint32_t a = uint32_t(idx[i]), b = uint32_t(idx[i + 1]), c = uint32_t(idx[i + 2]);
            if (a >= n || b >= n || c >= n) return why = "an index names a missing vertex", false;
            // Corners 0, 1, 2 are stored as 0, 2, 1, plus the base.
            mesh->indices.insert(mesh->indices.end(), {base + a, base + c, base + b});
        }
        if (!hasNormals) {
            mesh->recalculateNormals();
        }
    }
    if (mesh->indices.empty()) return why = "the mesh has no triangles", false;
    mesh->markChanged();
    out.mesh = std::move(mesh);
    return true;
}

}  // namespace

std::shared_ptr<SkinnedModel> readSkinnedModel(const std::string& path, std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    // Only a path ending in exactly ".glb" is parsed as binary; any other name is taken as JSON
    // text.
    const bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    auto fail = [&](const std::string& why) -> std::shared_ptr<SkinnedModel> {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    // Read through the one file path (an asset on a phone), then parsed from memory; a
    // text glTF's external buffers resolve beside it.
    std::string bytes;
    // tinygltf takes the length as an unsigned int, so a larger file is refused rather than cut
    // short by the cast.
    if (!readWholeFile(path, bytes) || bytes.size() > size_t(UINT_MAX)) return fail("cannot be read");
    // "content/models/a.gltf" gives "content/models"; a path without a slash gives an empty
    // folder.
    const std::string baseDir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    const bool ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                         unsigned(bytes.size()), baseDir)
                           : loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(), unsigned(bytes.size()), baseDir);
    if (!ok) return fail(err.empty() ? "cannot be read" : err);
    auto out = std::make_shared<SkinnedModel>();
    std::string why;
    if (!build(m, *out, why)) return fail(why);
    return out;
}

// Callers share one model per path, kept for the life of the process, so a file changed on disk is
// not read again. The error is set only by the call that tried the load; later calls for a failed
// path return null and leave it untouched.
std::shared_ptr<const SkinnedModel> loadSkinnedModel(const std::string& path, std::string* error) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const SkinnedModel>> loaded;
    // Held through the load itself, so two threads asking for the same path read it once; a
    // request for another path waits too.
    std::lock_guard<std::mutex> guard(lock);
    auto it = loaded.find(path);
    if (it != loaded.end()) return it->second;
    std::string why;
    std::shared_ptr<const SkinnedModel> model = readSkinnedModel(path, &why);
    if (!model && error) *error = why;
    // Failures are remembered too: a missing file is reported once, not every frame.
    loaded[path] = model;
    return model;
}

}  // namespace zn
