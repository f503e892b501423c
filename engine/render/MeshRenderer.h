#pragma once
// Draws a mesh at its object's transform: a procedural shape by name and size, or a mesh
// built by code, with a colour, a main texture, an emission colour (lit windows, lamp
// heads, glowing signs) and a smoothness that gives wet streets their highlights.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderData.h"

namespace zn {

template <class T> class Type;

class MeshRenderer : public Component {
public:
    std::string mesh = "box";  // "box" "sphere" "capsule" "cylinder" "plane" "quad", "" for none
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    std::string texture;       // texture library name or PNG in content/textures; "" plain
    Vec2 tiling{1, 1};
    float smoothness = 0.1f;
    bool castShadows = true;
    Vec3 size{1, 1, 1};        // shape dimensions before the transform's scale

    // Material colours by their shader property names: "_Color" and "_EmissionColor".
    void setColor(const std::string& property, const Color& c);
    Color getColor(const std::string& property) const;
    // A mesh made by code replaces the named shape until set back to nullptr.
    void setMesh(std::shared_ptr<Mesh> m);
    // The mesh drawn now (the code-built one or the named shape), nullptr for none.
    std::shared_ptr<Mesh> currentMesh();
    // What the renderer needs, resolved from the fields.
    SurfaceLook look();

    static void describe(Type<MeshRenderer>& t);

private:
    std::shared_ptr<Mesh> custom_;
    std::shared_ptr<Mesh> named_;
    std::string namedFor_;
    Vec3 namedSize_{0, 0, 0};
    std::shared_ptr<Texture> texture_;
    std::string textureFor_ = "\x01";  // never a real name: resolves on first use
    bool warnedMesh_ = false;
};

}  // namespace zn
