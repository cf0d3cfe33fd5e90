// A picture on the stage: a whole picture file or a frame of a loaded sprite sheet, placed by
// its anchor (its centre by default). Changing the content size moves the anchor's reference,
// not the picture, which stays where the frame puts it.
#pragma once

#include <memory>
#include <string_view>

#include "engine/nodes/Node.hpp"
#include "engine/resources/SpriteFrame.hpp"

namespace engine {

class Sprite : public Node {
public:
    Sprite();

    // Files resolve through the application's file lookup, frame names through its sprite-frame
    // cache. A picture or frame that cannot be found gives an empty sprite (size 0 x 0, drawing
    // nothing) and an error in the log, so callers that do not check for it keep working.
    [[nodiscard]] static Sprite* create(std::string_view file);
    [[nodiscard]] static Sprite* createWithSpriteFrameName(std::string_view frameName);
    [[nodiscard]] static Sprite* createWithSpriteFrame(const SpriteFrame& frame);

    virtual bool initWithFile(std::string_view file);
    virtual bool initWithSpriteFrameName(std::string_view frameName);
    virtual bool initWithSpriteFrame(const SpriteFrame& frame);

    // Shows another frame; the content size becomes the frame's original size.
    void setSpriteFrame(const SpriteFrame& frame);
    // The same with a frame that is shared, not copied (null is ignored).
    void setSpriteFrame(std::shared_ptr<const SpriteFrame> frame);
    // Keeps the current frame (and logs) when the name is unknown.
    bool setSpriteFrame(std::string_view frameName);
    // Null for an empty sprite.
    [[nodiscard]] const SpriteFrame* spriteFrame() const { return frame_.get(); }
    [[nodiscard]] const std::shared_ptr<const SpriteFrame>& sharedSpriteFrame() const {
        return frame_;
    }

    // The frame's picture as it sits in the sprite's space.
    [[nodiscard]] Rect pictureRect() const;

protected:
    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity) const override;

private:
    // Never changed in place: sprites showing the same frame share it.
    std::shared_ptr<const SpriteFrame> frame_;
};

} // namespace engine
