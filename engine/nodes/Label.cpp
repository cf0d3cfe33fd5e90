// Bitmap-font labels: layout on every change, one quad per glyph when drawn.
#include "engine/nodes/Label.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/drawing/DrawList.hpp"
#include "engine/runner/Application.hpp"

namespace engine {

// Keeps a text with its font name and layout settings and turns them into glyph quads. The text,
// alignment and line width setters store their value and call relayout(), which fetches the font
// by name and hands it to relayoutWith(); that replaces the old layout and lets the content size
// follow the text unless a box was set. Drawing only places the finished layout, from an origin
// worked out anew each time. The label must be initialised before those setters are used, since
// relayout() reads the font name.
Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

Label* Label::createWithBMFont(std::string_view fontFile, std::string_view text,
                               TextAlignment alignment, int maxLineWidth, Vec2 imageOffset) {
    return createObject<Label>([&](Label& label) {
        return label.initWithBMFont(fontFile, text, alignment, maxLineWidth, imageOffset);
    });
}

bool Label::initWithBMFont(std::string_view fontFile, std::string_view text,
                           TextAlignment alignment, int maxLineWidth, Vec2 imageOffset) {
    if (!Node::init()) {
        return false;
    }
    Application* app = Application::instance();
    FontCache::NamedFont named;
    if (app != nullptr) {
        // Name and font come from one lookup, and the font goes straight to relayoutWith() below,
        // so set-up does not look it up again.
        named = app->fontCache().shareByName(fontFile, app->fileLookup());
    }
    fontFile_ = named.name ? std::move(named.name) : std::make_shared<const std::string>(fontFile);
    text_ = std::string(text);
    alignment_ = alignment;
    maxLineWidth_ = maxLineWidth > 0 ? static_cast<float>(maxLineWidth) : 0.0f;
    imageOffset_ = imageOffset;
    relayoutWith(std::move(named.font));
    return true;
}

void Label::setString(std::string_view text) {
    text_.assign(text);
    relayout();
}

void Label::copyText(const Label& other) {
    if (&other == this) {
        return;
    }
    if (font_ == nullptr || other.font_ != font_ || other.alignment_ != alignment_ ||
        other.maxLineWidth_ != maxLineWidth_) {
        setString(other.text_);
        return;
    }
    markDrawStale();
    text_ = other.text_;
    layout_ = other.layout_;
    if (!boxed_) {
        Node::setContentSize(layout_.contentSize);
    }
}

void Label::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // NaN and infinity fall back to 0, no wrapping, just as zero and negative widths do.
    maxLineWidth_ = std::isfinite(width) && width > 0.0f ? width : 0.0f;
    relayout();
}

void Label::setContentSize(Size size) {
    // Stays set from here on. The text itself is not laid out again, because the box only moves
    // its origin.
    boxed_ = true;
    Node::setContentSize(size);
}

void Label::relayout() {
    Application* app = Application::instance();
    relayoutWith(app != nullptr ? app->fontCache().shareByName(*fontFile_, app->fileLookup()).font
                                : nullptr);
}

void Label::relayoutWith(std::shared_ptr<const BitmapFont> font) {
    markDrawStale();
    font_ = std::move(font);
    hasFont_ = font_ != nullptr;
    if (font_ == nullptr) {
        layout_ = TextLayout{};
        if (Application::instance() == nullptr) {
            logFormat(LogPriority::Error, "engine", "label: no application to load font %s",
                      fontFile_->c_str());
        }
    } else {
        layoutTextInto(layout_, *font_, text_, alignment_, maxLineWidth_);
    }
    if (!boxed_) {
        Node::setContentSize(layout_.contentSize);
    }
}

Vec2 Label::textOrigin() const {
    if (!boxed_) {
        return imageOffset_;
    }
    const Size box = contentSize();
    const Size text = layout_.contentSize;
    // A box 200 wide around text 120 wide leaves 80, so the text starts at 0, 40 or 80 for left,
    // centre or right. Text wider than its box gives a negative rest, and centred text then sticks
    // out equally on both sides.
    const float slack = box.width - text.width;
    const float x = alignment_ == TextAlignment::Center  ? slack * 0.5f
                    : alignment_ == TextAlignment::Right ? slack
                                                         : 0.0f;
    return Vec2{x, (box.height - text.height) * 0.5f} + imageOffset_;
}

void Label::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity) const {
    if (font_ == nullptr) {
        return;
    }
    const std::vector<TextureHandle>& pages = font_->pageTextures;
    const Vec2 origin = textOrigin();
    for (const auto& glyph : layout_.quads) {
        // A glyph naming a page the font does not have is left out, as the page list is indexed
        // unchecked below.
        if (glyph.page < 0 || static_cast<std::size_t>(glyph.page) >= pages.size()) {
            continue;
        }
        const Vec2 at = origin + glyph.position;
        DrawQuad& quad = list.quads.emplace_back();
        quad.texture = pages[static_cast<std::size_t>(glyph.page)];
        quad.textureRect = glyph.textureRect;
        quad.size = glyph.textureRect.size;
        // The offset is applied before the world transform, so glyphs turn and scale together with
        // the label.
        quad.transform = world * AffineTransform{1, 0, 0, 1, at.x, at.y};
        quad.color = color();
        quad.opacity = opacity;
    }
}

} // namespace engine
