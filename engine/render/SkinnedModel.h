#pragma once
// A skinned character model from a glTF 2.0 file (.glb or .gltf): one mesh with vertex
// colours and up to four bone weights per vertex, and the skin's joints by node name with
// their inverse bind matrices. Files are read once and shared.
//
// glTF is right-handed with +x on a character's left; the engine's world has +x on the
// right. Loading mirrors x (positions, normals, bind matrices) and turns every triangle
// round, so a model made for glTF faces +z here too.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace zn {

struct SkinnedModel {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::string> jointNames;  // node names, in the order the weights index them
    std::vector<Mat4> inverseBind;        // one per joint, in the engine's coordinates
};

// Loads (or returns the loaded copy of) a model; nullptr with `error` set when the file is
// missing, malformed or not a skinned triangle mesh with at most kMaxSkinJoints joints.
std::shared_ptr<const SkinnedModel> loadSkinnedModel(const std::string& path, std::string* error = nullptr);
// Reads a model without keeping it (tools and tests).
std::shared_ptr<SkinnedModel> readSkinnedModel(const std::string& path, std::string* error);

}  // namespace zn
