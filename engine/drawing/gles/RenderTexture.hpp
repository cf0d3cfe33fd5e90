// A framebuffer with a texture as its colour: a scene is drawn whole into it during a
// cross-fade, and the texture is then laid over the frame with the scene's opacity.
#pragma once

namespace engine::gles {

class RenderTexture {
public:
    // Makes (or remakes, when the size changed) the framebuffer in the current context.
    // False when the driver cannot complete it.
    bool prepare(int width, int height);
    void bind() const;
    [[nodiscard]] unsigned texture() const { return texture_; }

    void forget();
    void destroy();

private:
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine::gles
