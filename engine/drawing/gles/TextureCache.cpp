// Uploading decoded pictures.
#include "engine/drawing/gles/TextureCache.hpp"

#include <GLES2/gl2.h>

#include "engine/core/Log.hpp"
#include "engine/drawing/gles/Picture.hpp"

namespace engine::gles {

// Turns picture paths into GL textures and remembers the outcome, so a path is decoded once and
// then answered from memory until the cache is emptied. A lookup by handle tries a table indexed
// by the handle first and falls back to the lookup by path, which keeps successes and failures
// apart and loads only a path found in neither. The table repeats what the path lookup returned,
// so the three stores have to be emptied together. Loading needs a current context and leaves the
// new texture bound.
unsigned makeTexture(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Clamped, linear, no mipmaps: what GLES 2 allows for pictures of any size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are read as packed, with no padding between them. This is context state and stays set
    // for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

TextureInfo TextureCache::get(const std::string& path) {
    if (const auto found = textures_.find(path); found != textures_.end()) {
        return found->second;
    }
    if (failed_.contains(path)) {
        return {};
    }
    const TextureInfo texture = load(path);
    if (texture.handle == 0) {
        failed_.insert(path);
    } else {
        textures_.emplace(path, texture);
    }
    return texture;
}

TextureInfo TextureCache::get(TextureHandle texture) {
    const std::size_t at = texture.index();
    if (at < byHandle_.size() && byHandle_[at].known) {
        return byHandle_[at].info;
    }
    const TextureInfo info = get(texture.path());
    // The table grows to the index asked for and the entries in between stay unknown: index 5 on
    // an empty table makes six entries, one of them filled.
    if (at >= byHandle_.size()) {
        byHandle_.resize(at + 1);
    }
    byHandle_[at] = {true, info};
    return info;
}

TextureInfo TextureCache::load(const std::string& path) {
    if (path.empty()) {
        // White times a vertex colour is that colour, so flat quads can use the same shader as
        // pictures.
        const unsigned char white[4] = {255, 255, 255, 255};
        ++uploads_;
        return {makeTexture(1, 1, white), 1, 1, true};
    }
    const Result<Picture> picture = decodePicture(path);
    if (!picture) {
        logFormat(LogPriority::Error, "engine", "texture: %s", picture.error().c_str());
        return {};
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (picture->width > largest || picture->height > largest) {
        logFormat(LogPriority::Error, "engine", "texture: %s is %d x %d, more than %d a side",
                  path.c_str(), picture->width, picture->height, largest);
        return {};
    }
    // GL keeps an error until it is read, so one left by an earlier call would be mistaken for a
    // failure of this upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLuint handle = makeTexture(picture->width, picture->height, picture->pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        logFormat(LogPriority::Error, "engine", "texture: the driver refused %s", path.c_str());
        // The name exists even when the pixels were refused, so it has to be given back here.
        glDeleteTextures(1, &handle);
        return {};
    }
    ++uploads_;
    bool opaque = true;
    // Alpha sits at bytes 3, 7, 11 and so on; the scan stops at the first one that is not 255.
    for (std::size_t i = 3; i < picture->pixels.size() && opaque; i += 4) {
        opaque = picture->pixels[i] == 255;
    }
    return {handle, picture->width, picture->height, opaque};
}

void TextureCache::forget() {
    textures_.clear();
    failed_.clear();
    byHandle_.clear();
}

void TextureCache::destroy() {
    // Only this map is walked: the handle table repeats the same GL names, and failures have none.
    for (const auto& [path, texture] : textures_) {
        glDeleteTextures(1, &texture.handle);
    }
    forget();
}

} // namespace engine::gles
