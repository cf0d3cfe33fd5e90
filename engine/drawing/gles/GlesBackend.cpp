// Drawing a frame with GLES 2.0: batches from one vertex buffer, and cross-fades through a
// render texture.
#include "engine/drawing/gles/GlesBackend.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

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

// A kept picture stays out of date while the boxes where it is cover at most this share of the
// frame (one in so many pixels); they are drawn on the target every frame until it is redrawn.
constexpr long long kMostStaleShare = 8;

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
    if (!mix_.exists() && !mixRefused_) {
        std::string error;
        if (!mix_.create(error, ShaderProgram::Kind::Mix)) {
            logFormat(LogPriority::Error, "engine", "cross-fades blend in two passes: %s",
                      error.c_str());
            mixRefused_ = true;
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

void GlesBackend::setKeepScenes(bool keep) {
    keepScenes_ = keep;
    // No GL call here: the pictures are made again from scratch, or freed with the rest.
    for (SceneCache& scene : scenes_) {
        scene.known = false;
        scene.drawn = false;
    }
}

void GlesBackend::setTargetArea(Size surface, Rect area, BarColours bars) {
    target_ = TargetArea{surface, area, bars};
    invalidate();
}

void GlesBackend::clearTargetArea() {
    target_.reset();
    invalidate();
}

// What the stages of one frame hand on to each other.
struct GlesBackend::FramePlan {
    GLsizei width = 0; // of the area drawn, in pixels
    GLsizei height = 0;
    Size design;
    GLint target = 0; // the framebuffer bound when the frame began
    std::vector<DrawGroup> groups;
    std::vector<std::vector<Batch>> batches; // a group's quads as draw calls
    std::vector<bool> covered;               // a group's first drawn quad paints every pixel
    std::size_t screenQuad = 0;              // the first full-screen quad, one a group
    bool layered = false;                    // some group is seen through
    bool pair = false;                       // the first two groups are a cross-fade
    bool mixing = false;                     // ... mixed in one pass from their pictures
    bool firstKept = false;                  // the first scene comes from its picture
    bool secondKept = false;                 // the cross-fade's new scene comes from its picture
    std::vector<PixelBox> staleBoxes;        // where the first scene's picture is out of date
    AffineTransform designToClip;
    GLint left = 0; // the area's corner on the target, counted from the bottom as GL does
    GLint bottom = 0;

    // Only a group seen through needs a texture; opaque ones laid over (a scene alone, the
    // overlay's cards) go straight to the target, over what is below.
    [[nodiscard]] bool straight(const DrawGroup& group) const {
        return !layered || group.blend == GroupBlend::CrossFadeFrom ||
               (group.blend == GroupBlend::Over && group.opacity >= 1.0f);
    }
};

void GlesBackend::render(const DrawList& frame) {
    if (skipsUnchanged(frame)) {
        return;
    }
    FramePlan plan;
    if (!begin(frame, plan)) {
        return;
    }
    batch(frame, plan);
    followFade(plan);
    bindFrameState(plan);
    keepFirstScene(frame, plan);
    keepSecondScene(frame, plan);
    letterbox(plan);
    clearBelow(plan);
    composeGroups(plan);
}

// Rule: with skipping on, a frame equal to the last one drawn is not drawn again.
bool GlesBackend::skipsUnchanged(const DrawList& frame) {
    if (skipUnchanged_) {
        if (lastDrawn_ && *lastDrawn_ == frame) {
            lastFrameDrawn_ = false;
            return true;
        }
        lastDrawn_ = frame;
    }
    lastFrameDrawn_ = true;
    ++frames_;
    stats_ = {};
    return false;
}

// Rule: a frame with no pixels or no design size, or no program to draw with, draws nothing.
bool GlesBackend::begin(const DrawList& frame, FramePlan& plan) {
    const Size pixels = target_ ? target_->area.size : frame.frameSize;
    plan.width = static_cast<GLsizei>(std::lround(pixels.width));
    plan.height = static_cast<GLsizei>(std::lround(pixels.height));
    if (plan.width <= 0 || plan.height <= 0 || !(frame.designSize.width > 0.0f) ||
        !(frame.designSize.height > 0.0f) || !prepare()) {
        return false;
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &plan.target);
    plan.design = frame.designSize;
    return true;
}

// Rule: every group's quads go into the one vertex buffer in drawing order, batched by texture,
// then one full-screen quad a group: the copy of its kept picture, or the group laid over with
// its opacity (a group mixed in takes its weight from the blend colour instead).
void GlesBackend::batch(const DrawList& frame, FramePlan& plan) {
    plan.groups = groupsOf(frame);
    const TextureLookup lookup = [this](const DrawQuad& quad) {
        return textures_.get(quad.texture);
    };
    const Size design = plan.design;
    const std::span<const DrawQuad> quads(frame.quads);
    vertices_.clear();
    plan.batches.reserve(plan.groups.size());
    plan.covered.reserve(plan.groups.size());
    for (const DrawGroup& group : plan.groups) {
        plan.batches.push_back(appendQuads(frame.quads, group.firstQuad, group.quadCount, lookup,
                                           vertices_,
                                           {static_cast<float>(plan.width) / design.width,
                                            static_cast<float>(plan.height) / design.height},
                                           design));
        const auto in = quads.subspan(group.firstQuad, group.quadCount);
        plan.covered.push_back(std::any_of(in.begin(), in.end(), [&](const DrawQuad& quad) {
            return coversArea(quad, lookup(quad), design);
        }));
    }
    stats_.quads = vertices_.size() / 4;
    plan.screenQuad = vertices_.size() / 4;
    for (const DrawGroup& group : plan.groups) {
        const auto alpha = static_cast<std::uint8_t>(
            group.blend == GroupBlend::Over ? std::lround(255.0f * group.opacity) : 255);
        appendFullScreen(design, alpha, vertices_);
    }
    const std::vector<DrawGroup>& groups = plan.groups;
    plan.layered = std::any_of(groups.begin(), groups.end(),
                               [](const DrawGroup& group) { return group.opacity < 1.0f; });
    plan.pair = plan.layered && groups.size() >= 2 &&
                groups[0].blend == GroupBlend::CrossFadeFrom &&
                groups[1].blend == GroupBlend::CrossFadeTo;
}

// Rule: once a cross-fade is over, the new scene's picture is the one kept, drawn again over
// black at its next use; the old scene's goes.
void GlesBackend::followFade(const FramePlan& plan) {
    if (fading_ && !plan.pair) {
        std::swap(scenes_[0], scenes_[1]);
        scenes_[0].drawn = false;
        scenes_[1].destroy();
    }
    fading_ = plan.pair;
}

// Rule: the same fixed state every frame, the frame's vertices uploaded once, and design points
// mapped to clip space over the whole frame (the exact fit).
void GlesBackend::bindFrameState(FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(plan.target));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (const unsigned attribute :
         {ShaderProgram::kPosition, ShaderProgram::kTexCoord, ShaderProgram::kColor}) {
        glEnableVertexAttribArray(attribute);
    }
    plan.designToClip = {2.0f / plan.design.width,  0.0f,  0.0f,
                         2.0f / plan.design.height, -1.0f, -1.0f};
    program_.use(plan.designToClip);
    glActiveTexture(GL_TEXTURE0);
}

// Rule: a cross-fade mixes the pictures of its two scenes in one pass. Otherwise the first scene
// comes from its kept picture when little of it moved: while the boxes where it moved cover at
// most one pixel in kMostStaleShare, the picture stays as it is and they are drawn over its copy
// on the target; past that, but within a third of the frame (redrawing that and copying costs
// about what drawing the scene does), the picture is brought up to date; else it is drawn
// straight.
void GlesBackend::keepFirstScene(const DrawList& frame, FramePlan& plan) {
    const std::vector<DrawGroup>& groups = plan.groups;
    plan.mixing = plan.pair && groups[1].opacity > 0.0f && mix_.exists() && !cacheRefused_;
    if (!((keepScenes_ || plan.mixing) && plan.straight(groups[0]) && !cacheRefused_)) {
        return;
    }
    const long long framePixels = static_cast<long long>(plan.width) * plan.height;
    SceneCache& cache = scenes_[0];
    const auto now =
        std::span<const DrawQuad>(frame.quads).subspan(groups[0].firstQuad, groups[0].quadCount);
    std::vector<PixelBox> boxes = cache.changes(now, plan.design, plan.width, plan.height);
    long long changed = 0;
    for (const PixelBox& box : boxes) {
        changed += box.area();
    }
    if (!plan.mixing && cache.drawn && keepScenes_ && changed * kMostStaleShare <= framePixels &&
        cache.picture.prepare(plan.width, plan.height)) {
        // One pass over the target, no render-texture pass before it.
        plan.staleBoxes = std::move(boxes);
        plan.firstKept = true;
        ++stats_.keptScenes;
        stats_.staleBoxes = plan.staleBoxes.size();
        return;
    }
    cache.remember(now, plan.design, plan.width, plan.height);
    if (plan.mixing || changed * 3 <= framePixels) {
        const std::vector<PixelBox> wholeFrame = {{0, 0, plan.width, plan.height}};
        plan.firstKept = refresh(cache, cache.drawn && keepScenes_ ? boxes : wholeFrame,
                                 plan.batches[0], plan.covered[0], true, plan.width, plan.height);
    }
    cache.drawn = plan.firstKept && keepScenes_;
}

// Rule: the new scene of a cross-fade is always drawn into a picture, to be mixed in.
void GlesBackend::keepSecondScene(const DrawList& frame, FramePlan& plan) {
    const std::vector<DrawGroup>& groups = plan.groups;
    if (!(plan.pair && groups[1].opacity > 0.0f && (keepScenes_ || plan.mixing) &&
          !cacheRefused_)) {
        return;
    }
    SceneCache& cache = scenes_[1];
    const auto now =
        std::span<const DrawQuad>(frame.quads).subspan(groups[1].firstQuad, groups[1].quadCount);
    const std::vector<PixelBox> boxes = cache.changes(now, plan.design, plan.width, plan.height);
    cache.remember(now, plan.design, plan.width, plan.height);
    const std::vector<PixelBox> wholeFrame = {{0, 0, plan.width, plan.height}};
    plan.secondKept = refresh(cache, cache.drawn && keepScenes_ ? boxes : wholeFrame,
                              plan.batches[1], plan.covered[1], false, plan.width, plan.height);
    cache.drawn = plan.secondKept && keepScenes_;
}

// Rule: in a target area, the whole framebuffer is cleared to the bar colours first (the one
// below the area from its split down), and the frame is drawn in the area alone.
void GlesBackend::letterbox(FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(plan.target));
    if (!target_) {
        return;
    }
    const BarColours& bars = target_->bars;
    glClearColor(bars.above.r / 255.0f, bars.above.g / 255.0f, bars.above.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const Rect below = barsBelow(target_->surface, target_->area, bars.split);
    if (bars.below != bars.above && below.size.height > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, static_cast<GLsizei>(std::lround(below.size.width)),
                  static_cast<GLsizei>(std::lround(below.size.height)));
        glClearColor(bars.below.r / 255.0f, bars.below.g / 255.0f, bars.below.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    // GL counts rows from the bottom; the area is given from the top.
    plan.left = static_cast<GLint>(std::lround(target_->area.origin.x));
    plan.bottom = static_cast<GLint>(
        std::lround(target_->surface.height - target_->area.origin.y - target_->area.size.height));
}

// Rule: black below the frame, unless what comes first paints all of it anyway.
void GlesBackend::clearBelow(const FramePlan& plan) {
    glViewport(plan.left, plan.bottom, plan.width, plan.height);
    if (!plan.firstKept && !(plan.straight(plan.groups[0]) && plan.covered[0])) {
        if (target_) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(plan.left, plan.bottom, plan.width, plan.height);
        }
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    blendOver();
}

// Rule: each group onto what is below, as its blend says (DrawList.hpp), in order; the pictures
// kept for the first groups stand in for their drawing.
void GlesBackend::composeGroups(const FramePlan& plan) {
    std::size_t next = 0;
    if (plan.firstKept && plan.secondKept && plan.mixing) {
        mixPictures(plan);
        next = 2;
    } else if (plan.firstKept) {
        copyFirstPicture(plan);
        next = 1;
    }
    for (std::size_t i = next; i < plan.groups.size(); ++i) {
        layGroup(plan, i);
    }
    blendOver();
}

// Rule: both scenes of a cross-fade at once from their pictures, blending off: every pixel is
// written, none read.
void GlesBackend::mixPictures(const FramePlan& plan) {
    glDisable(GL_BLEND);
    mix_.use(plan.designToClip);
    mix_.setWeight(plan.groups[1].opacity);
    for (const auto& [unit, picture] : {std::pair{GL_TEXTURE1, scenes_[1].picture.texture()},
                                        std::pair{GL_TEXTURE0, scenes_[0].picture.texture()}}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, picture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    pointAttributesAt(plan.screenQuad);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    program_.use(plan.designToClip);
    glEnable(GL_BLEND);
}

// Rule: the first scene's picture holds it over black and is copied as it is, alpha included;
// where it is out of date, the scene is drawn over the copy as a refresh of the picture would
// draw it there.
void GlesBackend::copyFirstPicture(const FramePlan& plan) {
    drawBatches({Batch{scenes_[0].picture.texture(), plan.screenQuad, 1, false, true}});
    if (plan.staleBoxes.empty()) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& box : plan.staleBoxes) {
        glScissor(plan.left + box.x, plan.bottom + box.y, box.width, box.height);
        if (!plan.covered[0]) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        blendOver();
        drawBatches(plan.batches[0]);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Rule: a group goes from its picture when it has one, straight when it is not seen through,
// not at all when it is wholly transparent, and else through the layer texture, laid over with
// its opacity (or mixed in, for a cross-fade's new scene).
void GlesBackend::layGroup(const FramePlan& plan, std::size_t i) {
    const DrawGroup& group = plan.groups[i];
    if (i == 1 && plan.secondKept) {
        composite(scenes_[1].picture.texture(), plan.screenQuad + 1, group.opacity, true);
        blendOver();
        return;
    }
    if (plan.straight(group)) {
        drawBatches(plan.batches[i]);
        return;
    }
    if (group.opacity <= 0.0f) {
        return;
    }
    if (!layer_.prepare(plan.width, plan.height)) {
        if (!layerRefused_) {
            logWrite(LogPriority::Error, "engine",
                     "cross-fade: no render texture; the scenes are drawn over each other");
            layerRefused_ = true;
        }
        drawBatches(plan.batches[i]);
        return;
    }
    layer_.bind();
    glViewport(0, 0, plan.width, plan.height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    blendOver();
    drawBatches(plan.batches[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(plan.target));
    glViewport(plan.left, plan.bottom, plan.width, plan.height);
    composite(layer_.texture(), plan.screenQuad + i, group.opacity,
              group.blend == GroupBlend::CrossFadeTo);
    blendOver();
}

bool GlesBackend::refresh(SceneCache& cache, const std::vector<PixelBox>& boxes,
                          const std::vector<Batch>& batches, bool covered, bool opaqueBase,
                          int width, int height) {
    if (!cache.picture.prepare(width, height)) {
        if (!cacheRefused_) {
            logWrite(LogPriority::Error, "engine",
                     "no render texture to keep a scene in; scenes are drawn whole");
            cacheRefused_ = true;
        }
        return false;
    }
    const bool whole = boxes.size() == 1 && boxes.front() == PixelBox{0, 0, width, height};
    if (!whole) {
        ++stats_.keptScenes;
    }
    if (boxes.empty()) {
        return true;
    }
    cache.picture.bind();
    glViewport(0, 0, width, height);
    if (!whole) {
        glEnable(GL_SCISSOR_TEST);
    }
    for (const PixelBox& box : boxes) {
        if (!whole) {
            glScissor(box.x, box.y, box.width, box.height);
        }
        if (!covered) {
            glClearColor(0.0f, 0.0f, 0.0f, opaqueBase ? 1.0f : 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        blendOver();
        drawBatches(batches);
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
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

void GlesBackend::composite(unsigned texture, std::size_t quad, float weight, bool mix) {
    if (mix) {
        glBlendColor(0.0f, 0.0f, 0.0f, weight);
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    } else {
        blendOver(); // the quad's colour carries the weight: premultiplied over
    }
    drawBatches({Batch{texture, quad, 1, true, true}});
}

void GlesBackend::contextLost() {
    invalidate();
    program_.forget();
    mix_.forget();
    mixRefused_ = false;
    textures_.forget();
    layer_.forget();
    for (SceneCache& scene : scenes_) {
        scene.forget();
    }
    fading_ = false;
    cacheRefused_ = false;
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    indexQuads_ = 0;
    broken_ = false;
    layerRefused_ = false;
}

void GlesBackend::releaseGlObjects() {
    program_.destroy();
    mix_.destroy();
    textures_.destroy();
    layer_.destroy();
    for (SceneCache& scene : scenes_) {
        scene.destroy();
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_ != 0) {
        glDeleteBuffers(1, &indexBuffer_);
    }
    contextLost();
}

} // namespace engine::gles
