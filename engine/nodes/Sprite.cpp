// Sprites from picture files and sheet frames.
#include "engine/nodes/Sprite.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/drawing/DrawList.hpp"
#include "engine/resources/PngInfo.hpp"
#include "engine/runner/Application.hpp"

namespace engine {

// Turns a picture file, a frame name or a ready frame into one textured quad. The file and name
// paths each build or look up a SpriteFrame, and all paths end in the shared-pointer
// setSpriteFrame(), which stores the frame and sizes the node. From then on draw() works from that
// frame alone, placing it through pictureRect().
Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create(std::string_view file) {
    return createObject<Sprite>([file](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view frameName) {
    return createObject<Sprite>(
        [frameName](Sprite& s) { return s.initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(const SpriteFrame& frame) {
    return createObject<Sprite>([&frame](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

bool Sprite::initWithFile(std::string_view file) {
    Application* app = Application::instance();
    if (app == nullptr) {
        logFormat(LogPriority::Error, "engine", "sprite %.*s: no application to find it",
                  static_cast<int>(file.size()), file.data());
        // Node::init() returns true, so the factory still yields a sprite, only one with no frame;
        // returning false would make it yield null.
        return Node::init();
    }
    const auto path = app->fileLookup().resolve(file);
    if (!path) {
        logFormat(LogPriority::Error, "engine", "sprite: picture %.*s not found",
                  static_cast<int>(file.size()), file.data());
        return Node::init();
    }
    const auto size = readPngSize(*path);
    if (!size) {
        logFormat(LogPriority::Error, "engine", "sprite: %s is not a PNG picture",
                  path->string().c_str());
        return Node::init();
    }
    SpriteFrame frame;
    frame.name = std::string(file);
    frame.texture = *path;
    frame.handle = TextureHandle::intern(path->native());
    frame.textureSize = *size;
    // The rectangle covers the whole picture and equals the original size, so pictureRect() adds
    // no centring margin.
    frame.rect = Rect{{0.0f, 0.0f}, *size};
    frame.originalSize = *size;
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrameName(std::string_view frameName) {
    Application* app = Application::instance();
    std::shared_ptr<const SpriteFrame> frame =
        app != nullptr ? app->spriteFrameCache().share(frameName) : nullptr;
    if (frame == nullptr) {
        logFormat(LogPriority::Error, "engine", "sprite: frame %.*s not found",
                  static_cast<int>(frameName.size()), frameName.data());
        return Node::init();
    }
    if (!Node::init()) {
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

bool Sprite::initWithSpriteFrame(const SpriteFrame& frame) {
    if (!Node::init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
    // Takes a private copy, so the caller may change or destroy its frame afterwards.
    setSpriteFrame(std::make_shared<const SpriteFrame>(frame));
}

void Sprite::setSpriteFrame(std::shared_ptr<const SpriteFrame> frame) {
    if (frame == nullptr) {
        return;
    }
    // Passes copy the quads of an unchanged subtree, so a new frame must mark the drawing stale or
    // the old picture could stay on screen.
    markDrawStale();
    if (frame->handle.empty()) {
        // The frame is const and may be shared, so the handle goes into a copy. The caller's frame
        // stays without one, and passing it again makes another copy.
        auto named = std::make_shared<SpriteFrame>(*frame);
        named->handle = TextureHandle::intern(named->texture.native());
        frame = std::move(named);
    }
    // Read before the move below, which leaves the frame pointer null.
    const Size size = frame->originalSize;
    frame_ = std::move(frame);
    setContentSize(size);
}

bool Sprite::setSpriteFrame(std::string_view frameName) {
    Application* app = Application::instance();
    std::shared_ptr<const SpriteFrame> frame =
        app != nullptr ? app->spriteFrameCache().share(frameName) : nullptr;
    if (frame == nullptr) {
        logFormat(LogPriority::Error, "engine", "sprite: frame %.*s not found",
                  static_cast<int>(frameName.size()), frameName.data());
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

// Centres the frame's rectangle in its original size, then shifts it by the offset. With original
// 100 x 80, shown 60 x 40 and offset (5, -3), the origin is (20 + 5, 20 - 3) = (25, 17). The
// node's content size plays no part.
Rect Sprite::pictureRect() const {
    if (!frame_) {
        return {};
    }
    const Size shown = frame_->rect.size;
    const Size original = frame_->originalSize;
    return Rect{{(original.width - shown.width) * 0.5f + frame_->offset.x,
                 (original.height - shown.height) * 0.5f + frame_->offset.y},
                shown};
}

void Sprite::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity) const {
    if (!frame_) {
        return;
    }
    const Rect picture = pictureRect();
    DrawQuad& quad = list.quads.emplace_back();
    quad.texture = frame_->handle;
    quad.textureRect = frame_->rect;
    quad.rotated = frame_->rotated;
    quad.size = picture.size;
    // The right-hand matrix only translates, moving the quad's origin from the node's origin to
    // the picture's corner.
    quad.transform = world * AffineTransform{1, 0, 0, 1, picture.origin.x, picture.origin.y};
    quad.color = color();
    quad.opacity = opacity;
}

} // namespace engine
