#pragma once
// A named picture that cameras draw into (a minimap) and the UI draws on screen. The
// texture is made by the renderer on the first frame a camera targets it; glTexture() is
// 0 until then and in runs without a window.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace zn {

template <class T> class Type;
namespace gl { class FrameBuffer; }

class RenderTexture : public Component {
public:
    std::string textureName;  // the name cameras and the UI use; the object's name when ""
    int width = 256;
    int height = 256;

    RenderTexture();
    ~RenderTexture() override;

    const std::string& name() const;
    unsigned glTexture() const;

    // The live render texture with this name; nullptr when none.
    static RenderTexture* find(const std::string& name);

    // Renderer side: the target sized to the fields (made or remade as needed).
    gl::FrameBuffer* target();

    static void describe(Type<RenderTexture>& t);

private:
    std::unique_ptr<gl::FrameBuffer> target_;
};

}  // namespace zn
