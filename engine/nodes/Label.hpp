// A line or block of UTF-8 text drawn with a bitmap font, placed by its anchor (its centre by
// default). Its content size is the size of the laid-out text until one is set; a set size
// becomes a box that the text is aligned in horizontally and centred in vertically.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/nodes/Node.hpp"
#include "engine/resources/BitmapFont.hpp"
#include "engine/resources/TextLayout.hpp"

namespace engine {

class Label : public Node {
public:
    Label();

    // The font resolves through the application's file lookup and font cache. A font that cannot
    // be read gives a label that shows nothing (size 0 x 0) and an error in the log.
    // maxLineWidth 0 means no wrapping; the image offset shifts every glyph.
    [[nodiscard]] static Label* createWithBMFont(std::string_view fontFile, std::string_view text,
                                                 TextAlignment alignment = TextAlignment::Left,
                                                 int maxLineWidth = 0, Vec2 imageOffset = {});
    virtual bool initWithBMFont(std::string_view fontFile, std::string_view text,
                                TextAlignment alignment, int maxLineWidth, Vec2 imageOffset);

    // Each of these lays the text out again.
    void setString(std::string_view text);
    // The text of `other` with its layout, which is this label's own when both have the same
    // font, alignment and line width (several labels of one text laid out once); otherwise the
    // same as setString(other.string()).
    void copyText(const Label& other);
    [[nodiscard]] const std::string& string() const { return text_; }
    void setAlignment(TextAlignment alignment);
    [[nodiscard]] TextAlignment alignment() const { return alignment_; }
    void setMaxLineWidth(float width);
    [[nodiscard]] float maxLineWidth() const { return maxLineWidth_; }

    void setContentSize(Size size) override;
    [[nodiscard]] const TextLayout& layout() const { return layout_; }
    [[nodiscard]] bool hasFont() const { return hasFont_; }
    // Where the laid-out text block starts in the label's space.
    [[nodiscard]] Vec2 textOrigin() const;

protected:
    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity) const override;

private:
    void relayout();
    void relayoutWith(std::shared_ptr<const BitmapFont> font);

    // The font cache's copy of the name when it knew the font, else the label's own. Never null
    // after set-up.
    std::shared_ptr<const std::string> fontFile_;
    std::string text_;
    TextAlignment alignment_ = TextAlignment::Left;
    float maxLineWidth_ = 0.0f;
    Vec2 imageOffset_;
    bool boxed_ = false;
    bool hasFont_ = false;
    TextLayout layout_;
    // Kept while the label shows its glyphs: its page textures name them. Null without a font.
    std::shared_ptr<const BitmapFont> font_;
};

} // namespace engine
