/*
 * Turns the plain fields of a mesh renderer into the mesh and the surface look that are drawn.
 * Both are pulled on demand: the named shape and the texture are looked up again only when the
 * field differs from the value remembered at the last lookup, so writing a field is enough to
 * change the picture.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

void MeshRenderer::setColor(const std::string& property, const Color& c) {
    if (property == "_Color") color = c;
    else if (property == "_EmissionColor") emission = c;
    else logWarn("MeshRenderer on \"", object().name, "\": no colour property \"", property, "\"");
}

// An unknown name is logged and answered with the main colour, as if "_Color" had been asked for.
Color MeshRenderer::getColor(const std::string& property) const {
    if (property == "_EmissionColor") return emission;
    if (property != "_Color") logWarn("MeshRenderer on \"", object().name, "\": no colour property \"", property, "\"");
    return color;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> m) { custom_ = std::move(m); }

std::shared_ptr<Mesh> MeshRenderer::currentMesh() {
    if (custom_) return custom_;
    // The remembered shape is left alone here, so putting the same name back reuses it without a
    // new lookup.
    if (mesh.empty()) return nullptr;
    if (mesh != namedFor_ || size != namedSize_) {
        // Remembered before the result is known, so a wrong name is looked up once and not on
        // every call.
        namedFor_ = mesh;
        namedSize_ = size;
        named_ = builtinMesh(mesh, size);
        // One warning per component: a second wrong name also draws nothing, but adds no log line.
        if (!named_ && !warnedMesh_) {
            logWarn("MeshRenderer on \"", object().name, "\": no mesh named \"", mesh,
                    "\" (box, sphere, capsule, cylinder, plane, quad); drawing nothing");
            warnedMesh_ = true;
        }
    }
    return named_;
}

SurfaceLook MeshRenderer::look() {
    if (texture != textureFor_) {
        textureFor_ = texture;
        texture_ = texture.empty() ? nullptr : textureByName(texture);
    }
    SurfaceLook l;
    l.color = color;
    l.emission = emission;
    l.texture = texture_;
    l.tiling = tiling;
    l.smoothness = smoothness;
    return l;
}

void MeshRenderer::describe(Type<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("emission", &MeshRenderer::emission)
        .field("texture", &MeshRenderer::texture)
        .field("tiling", &MeshRenderer::tiling)
        .field("smoothness", &MeshRenderer::smoothness)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("size", &MeshRenderer::size)
        .op("SetColor", &MeshRenderer::setColor);
}
ZN_COMPONENT(MeshRenderer)

}  // namespace zn
