// Drawing a frame with GLES 2.0: batches from one vertex buffer, and cross-fades through a
// render texture.
#include "engine/drawing/gles/GlesBackend.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.hpp"

namespace engine::gles {

namespace {

// Indices are 16 bits: one draw call covers at most this many quads.
constexpr std::size_t kQuadsPerDraw = 65536 / 4;

void pointAttributesAt(std::size_t firstQuad) {
    const auto base = firstQuad * 4 * sizeof(Vertex);
    const auto at = [base](std::size_t offset) {
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(base + offset));
    };
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, u)));
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, r)));
}

// Premultiplied colour over what is below.
void blendOver() {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

bool GlesBackend::prepare() {
    if (broken_) {
        return false;
    }
    if (!program_.exists()) {
        std::string error;
        if (!program_.create(error)) {
            logFormat(LogPriority::Error, "engine", "drawing stops: %s", error.c_str());
            broken_ = true;
            return false;
        }
    }
    if (vertexBuffer_ == 0) {
        glGenBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_ == 0) {
        glGenBuffers(1, &indexBuffer_);
        // Two triangles a quad, the same pattern for every quad of a draw call.
        std::vector<GLushort> indices;
        indices.reserve(kQuadsPerDraw * 6);
        for (std::size_t q = 0; q < kQuadsPerDraw; ++q) {
            const auto v = static_cast<GLushort>(q * 4);
            for (const GLushort k : {0, 1, 2, 2, 1, 3}) {
                indices.push_back(static_cast<GLushort>(v + k));
            }
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                     GL_STATIC_DRAW);
        indexQuads_ = kQuadsPerDraw;
    }
    return true;
}

std::vector<DrawGroup> GlesBackend::groupsOf(const DrawList& frame) {
    std::vector<DrawGroup> groups;
    for (const DrawGroup& group : frame.groups) {
        const std::size_t first = std::min(group.firstQuad, frame.quads.size());
        const std::size_t count = std::min(group.quadCount, frame.quads.size() - first);
        const float opacity =
            std::isfinite(group.opacity) ? std::clamp(group.opacity, 0.0f, 1.0f) : 0.0f;
        groups.push_back({first, count, opacity, group.blend});
    }
    // A list made by hand without groups is one opaque scene.
    if (groups.empty()) {
        groups.push_back({0, frame.quads.size(), 1.0f, GroupBlend::Over});
    }
    return groups;
}

void GlesBackend::setSkipUnchanged(bool skip) {
    skipUnchanged_ = skip;
    invalidate();
}

void GlesBackend::setTargetArea(Size surface, Rect area, Color3B bars) {
    target_ = TargetArea{surface, area, bars};
    invalidate();
}

void GlesBackend::clearTargetArea() {
    target_.reset();
    invalidate();
}

void GlesBackend::render(const DrawList& frame) {
    if (skipUnchanged_) {
        if (lastDrawn_ && *lastDrawn_ == frame) {
            lastFrameDrawn_ = false;
            return;
        }
        lastDrawn_ = frame;
    }
    lastFrameDrawn_ = true;
    ++frames_;
    stats_ = {};
    const Size pixels = target_ ? target_->area.size : frame.frameSize;
    const auto width = static_cast<GLsizei>(std::lround(pixels.width));
    const auto height = static_cast<GLsizei>(std::lround(pixels.height));
    if (width <= 0 || height <= 0 || !(frame.designSize.width > 0.0f) ||
        !(frame.designSize.height > 0.0f) || !prepare()) {
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

    const std::vector<DrawGroup> groups = groupsOf(frame);
    const TextureLookup lookup = [this](const DrawQuad& quad) {
        return textures_.get(quad.texture);
    };
    vertices_.clear();
    std::vector<std::vector<Batch>> batches;
    batches.reserve(groups.size());
    for (const DrawGroup& group : groups) {
        batches.push_back(appendQuads(frame.quads, group.firstQuad, group.quadCount, lookup,
                                      vertices_,
                                      {static_cast<float>(width) / frame.designSize.width,
                                       static_cast<float>(height) / frame.designSize.height},
                                      frame.designSize));
    }
    stats_.quads = vertices_.size() / 4;
    // Only a group seen through needs the render texture; opaque ones laid over (a scene alone,
    // the overlay's cards) go straight to the target, over what is below.
    const bool layered = std::any_of(groups.begin(), groups.end(),
                                     [](const DrawGroup& group) { return group.opacity < 1.0f; });
    // One full-screen quad a group, carrying the group's opacity when it is laid over; a group
    // mixed in takes its weight from the blend colour, and one drawn as it is needs none.
    const std::size_t screenQuad = vertices_.size() / 4;
    if (layered) {
        for (const DrawGroup& group : groups) {
            const auto alpha = static_cast<std::uint8_t>(
                group.blend == GroupBlend::Over
                    ? std::lround(255.0f * std::clamp(group.opacity, 0.0f, 1.0f))
                    : 255);
            appendFullScreen(frame.designSize, alpha, vertices_);
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // GL counts rows from the bottom; the area is given from the top.
    GLint left = 0;
    GLint bottom = 0;
    if (target_) {
        const Color3B bars = target_->bars;
        glClearColor(bars.r / 255.0f, bars.g / 255.0f, bars.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        left = static_cast<GLint>(std::lround(target_->area.origin.x));
        bottom = static_cast<GLint>(std::lround(target_->surface.height - target_->area.origin.y -
                                                target_->area.size.height));
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, width, height);
    }
    const auto toTarget = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(left, bottom, width, height);
    };
    glViewport(left, bottom, width, height);
    glEnable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (const unsigned attribute :
         {ShaderProgram::kPosition, ShaderProgram::kTexCoord, ShaderProgram::kColor}) {
        glEnableVertexAttribArray(attribute);
    }
    // Design points to clip space over the whole frame: the exact fit.
    program_.use(
        {2.0f / frame.designSize.width, 0.0f, 0.0f, 2.0f / frame.designSize.height, -1.0f, -1.0f});
    glActiveTexture(GL_TEXTURE0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    blendOver();

    if (!layered) {
        for (const auto& group : batches) {
            drawBatches(group);
        }
        return;
    }
    if (!layer_.prepare(width, height)) {
        if (!layerRefused_) {
            logWrite(LogPriority::Error, "engine",
                     "cross-fade: no render texture; the scenes are drawn over each other");
            layerRefused_ = true;
        }
        for (const auto& group : batches) {
            drawBatches(group);
        }
        return;
    }
    // Each group onto what is below, as its blend says (DrawList.hpp).
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].blend == GroupBlend::CrossFadeFrom ||
            (groups[i].blend == GroupBlend::Over && groups[i].opacity >= 1.0f)) {
            drawBatches(batches[i]);
            continue;
        }
        if (groups[i].opacity <= 0.0f) {
            continue;
        }
        layer_.bind();
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        blendOver();
        drawBatches(batches[i]);
        toTarget();
        composite(screenQuad + i, groups[i].opacity, groups[i].blend == GroupBlend::CrossFadeTo);
        blendOver();
    }
    blendOver();
}

void GlesBackend::drawBatches(const std::vector<Batch>& batches) {
    for (const Batch& batch : batches) {
        if (batch.blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        const GLint filter = batch.nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        for (std::size_t done = 0; done < batch.quadCount; done += indexQuads_) {
            const std::size_t count = std::min(indexQuads_, batch.quadCount - done);
            pointAttributesAt(batch.firstQuad + done);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                           nullptr);
            ++stats_.drawCalls;
        }
    }
}

void GlesBackend::composite(std::size_t quad, float weight, bool mix) {
    if (mix) {
        glBlendColor(0.0f, 0.0f, 0.0f, weight);
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    } else {
        blendOver(); // the quad's colour carries the weight: premultiplied over
    }
    drawBatches({Batch{layer_.texture(), quad, 1, true, true}});
}

void GlesBackend::contextLost() {
    invalidate();
    program_.forget();
    textures_.forget();
    layer_.forget();
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    indexQuads_ = 0;
    broken_ = false;
    layerRefused_ = false;
}

void GlesBackend::releaseGlObjects() {
    program_.destroy();
    textures_.destroy();
    layer_.destroy();
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_ != 0) {
        glDeleteBuffers(1, &indexBuffer_);
    }
    contextLost();
}

} // namespace engine::gles
