// The cross-fade's framebuffer.
#include "engine/drawing/gles/RenderTexture.hpp"

#include <GLES2/gl2.h>

#include "engine/drawing/gles/TextureCache.hpp"

namespace engine::gles {

// Keeps one texture-backed framebuffer and rebuilds it only when the requested size differs. The
// size is recorded only after the completeness check, and a failure clears everything, so the next
// call tries again.
bool RenderTexture::prepare(int width, int height) {
    if (framebuffer_ != 0 && width == width_ && height == height_) {
        return true;
    }
    destroy();
    // Building needs the new framebuffer bound, so the caller's binding is saved here and put back
    // on success and failure alike.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    texture_ = makeTexture(width, height, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        destroy();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RenderTexture::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

// Drops the names without any GL call; destroy() deletes them first and then ends here.
void RenderTexture::forget() {
    framebuffer_ = 0;
    texture_ = 0;
    width_ = 0;
    height_ = 0;
}

void RenderTexture::destroy() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
    forget();
}

} // namespace engine::gles
