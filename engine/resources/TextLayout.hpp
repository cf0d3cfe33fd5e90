// Places the glyphs of a UTF-8 text in a bitmap font: line breaks, word wrap, kerning and
// horizontal alignment. Pure: labels call it whenever their text or font changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/resources/BitmapFont.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct GlyphQuad {
    Rect textureRect; // the glyph's picture in its page, as in Glyph::rect
    int page = 0;
    Vec2 position; // lower left of the quad in the label's space (origin lower left, y up)
    char32_t codePoint = 0;
    int line = 0;              // from the top, 0 first
    std::size_t textIndex = 0; // of its character in the decoded text
};

struct TextLayout {
    std::vector<GlyphQuad> quads; // glyphs with a picture, in text order
    Size contentSize;             // widest line x (lines x lineHeight)
    int lineCount = 0;
    std::vector<float> lineWidths; // pen advance of each line, top first
};

// Lines are aligned within the widest one. With maxLineWidth > 0 a line that would grow wider
// breaks at its last space (the spaces at the break are dropped); lines never break inside a
// word, so a word wider than a whole line stands alone on a line wider than the maximum (callers
// that need it narrower scale the label). "\n" always breaks. Any bytes are taken: invalid or
// cut-off UTF-8 becomes U+FFFD, drawn when the font has it. Unknown characters are skipped. An
// empty text has no lines and size 0 x 0.
[[nodiscard]] TextLayout layoutText(const BitmapFont& font, std::string_view utf8,
                                    TextAlignment alignment, float maxLineWidth);
// The same into `out`, whose storage is kept: a label laid out again allocates nothing.
void layoutTextInto(TextLayout& out, const BitmapFont& font, std::string_view utf8,
                    TextAlignment alignment, float maxLineWidth);

// Bad bytes become U+FFFD: one for each stray byte, one for each cut-off start of a sequence.
[[nodiscard]] std::u32string decodeUtf8(std::string_view utf8);

} // namespace engine
