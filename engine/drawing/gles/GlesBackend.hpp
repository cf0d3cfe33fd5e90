// Draws the scene runner's frames with OpenGL ES 2.0, the API a phone gives the game; the desktop
// uses it through an SDL window or an offscreen EGL context. It makes no context itself:
// whoever owns the surface makes a context current before each frame and keeps it current.
//
// A frame goes to the framebuffer bound when render() starts, stretched over the frame size
// (exact fit). Quads are batched by texture in drawing order from one vertex buffer filled once
// a frame. During a cross-fade each scene is kept in a texture of its own (SceneCache.hpp) and
// the two are mixed by the fade's progress in one pass; a scene shown alone is kept so too once
// it moves little, and copied to the frame with what moved since drawn over the copy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/drawing/RenderBackend.hpp"
#include "engine/drawing/gles/QuadBatch.hpp"
#include "engine/drawing/gles/RenderTexture.hpp"
#include "engine/drawing/gles/SceneCache.hpp"
#include "engine/drawing/gles/ShaderProgram.hpp"
#include "engine/drawing/gles/TextureCache.hpp"
#include "engine/runner/Letterbox.hpp"

namespace engine::gles {

struct FrameStats {
    std::size_t quads = 0;      // quads drawn
    std::size_t drawCalls = 0;  // glDrawElements calls, cross-fade blends included
    std::size_t keptScenes = 0; // scenes drawn from their kept picture, redrawn where they moved
    std::size_t staleBoxes = 0; // boxes drawn over the copy of a picture left out of date
};

class GlesBackend final : public RenderBackend {
public:
    GlesBackend() = default;
    // Makes no GL calls: the context may be gone already, and it frees its objects with it.
    ~GlesBackend() override = default;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    // GL objects are made on the first frame and again after contextLost().
    void render(const DrawList& frame) override;

    // With this on, a frame equal to the one drawn last is not drawn again, and the caller
    // does not swap: a still screen (the menu, a settled pop-up) costs nothing to show. Whoever
    // owns the surface calls invalidate() when what it shows may be gone (exposed, resized,
    // a buffer read back after a swap).
    void setSkipUnchanged(bool skip);
    void invalidate() { lastDrawn_.reset(); }

    // On by default: scenes are kept in pictures between frames where that saves drawing.
    // Off, every scene is drawn whole each frame (a cross-fade's new one into a texture); the
    // pixels are the same either way.
    void setKeepScenes(bool keep);

    // Draws every frame into an area of the bound framebuffer rather than over all of it: the
    // framebuffer is `surface` pixels, the area is in its pixels with the origin at the top left
    // (as a letterbox gives it), and the rest is cleared to `bars`. The frame is stretched over
    // the area whatever its own size, so a window can grow without the game's frame changing.
    void setTargetArea(Size surface, Rect area, BarColours bars);
    // Back to a framebuffer of the frame's own size.
    void clearTargetArea();
    // Whether the last render() drew (false when it skipped an unchanged frame).
    [[nodiscard]] bool lastFrameDrawn() const { return lastFrameDrawn_; }

    // The context was destroyed (a phone does that in the background): every GL name is
    // forgotten, and the next frame makes them again from the resources.
    void contextLost();
    // Deletes every GL object; the context must be current. The next frame makes them again.
    void releaseGlObjects();

    [[nodiscard]] const FrameStats& lastFrameStats() const { return stats_; }
    [[nodiscard]] std::size_t framesRendered() const { return frames_; }
    [[nodiscard]] const TextureCache& textures() const { return textures_; }
    // False once the shader pair failed to build; the message went to the log.
    [[nodiscard]] bool usable() const { return !broken_; }

private:
    // The stages of render(), in order; the rule of each is written above it.
    struct FramePlan;
    bool skipsUnchanged(const DrawList& frame);
    bool begin(const DrawList& frame, FramePlan& plan);
    void batch(const DrawList& frame, FramePlan& plan);
    void followFade(const FramePlan& plan);
    void bindFrameState(FramePlan& plan);
    void keepFirstScene(const DrawList& frame, FramePlan& plan);
    void keepSecondScene(const DrawList& frame, FramePlan& plan);
    void letterbox(FramePlan& plan);
    void clearBelow(const FramePlan& plan);
    void composeGroups(const FramePlan& plan);
    void mixPictures(const FramePlan& plan);
    void copyFirstPicture(const FramePlan& plan);
    void layGroup(const FramePlan& plan, std::size_t i);

    bool prepare();
    // The frame's groups, cut to its quads.
    [[nodiscard]] static std::vector<DrawGroup> groupsOf(const DrawList& frame);
    void drawBatches(const std::vector<Batch>& batches);
    void composite(unsigned texture, std::size_t quad, float weight, bool mix);
    // Brings a cache's picture up to the group: whole, or only where it changed. The base is
    // what shows where the scene has nothing; `covered` when its first quad paints every pixel.
    // False when no texture can be made.
    bool refresh(SceneCache& cache, const std::vector<PixelBox>& boxes,
                 const std::vector<Batch>& batches, bool covered, bool opaqueBase, int width,
                 int height);
    bool cacheRefused(bool refused);

    // The first scene (or, in a cross-fade, the old one) and the new one of a cross-fade.
    SceneCache scenes_[2];
    bool fading_ = false; // the last frame drawn was a cross-fade
    bool keepScenes_ = true;

    ShaderProgram program_;
    ShaderProgram mix_;
    bool mixRefused_ = false; // said once; cross-fades are then blended in two passes
    TextureCache textures_;
    RenderTexture layer_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexQuads_ = 0;
    bool broken_ = false;
    bool layerRefused_ = false; // said once
    bool cacheRefused_ = false; // said once

    std::vector<Vertex> vertices_;
    FrameStats stats_;
    std::size_t frames_ = 0; // frames drawn, skipped ones not counted

    bool skipUnchanged_ = false;
    std::optional<DrawList> lastDrawn_;
    bool lastFrameDrawn_ = false;

    struct TargetArea {
        Size surface;
        Rect area;
        BarColours bars;
    };
    std::optional<TargetArea> target_;
};

} // namespace engine::gles
