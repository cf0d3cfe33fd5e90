// Any bytes as a BMFont text file and as text to lay out. The input is split at its first NUL
// byte: before it the font, after it the text (without a NUL, the whole input is both). The text
// is laid out in that font when it parses and always in a small fixed font that has U+FFFD, so
// cut and invalid UTF-8 is exercised whatever the font bytes; unbounded and wrapped to a width
// taken from the input. A font that parses must keep to what its reader promises (a positive
// line height, glyphs on existing pages and inside the page size), and every layout to what the
// layout promises: finite numbers, one width a line, a size of the widest line by the lines'
// height, quads in text order, a line for every "\n", breaks only at spaces, and in the fixed
// font no line of more than one word wider than the wrap width.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/BitmapFont.hpp"
#include "engine/resources/TextLayout.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void require(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

const engine::BitmapFont& fixedFont() {
    static const engine::BitmapFont font = [] {
        engine::BitmapFont f;
        f.lineHeight = 10;
        f.pages = {"page.png"};
        f.glyphs[U'1'] = {{{0, 0}, {4, 6}}, 1, 2, 5, 0};
        f.glyphs[U' '] = {{{0, 0}, {0, 0}}, 0, 0, 3, 0};
        f.glyphs[0xFFFD] = {{{8, 0}, {6, 6}}, 0, 0, 7, 0};
        f.glyphs[0x20AC] = {{{16, 0}, {6, 6}}, 0, 0, 7, 0};
        f.kernings[engine::BitmapFont::kerningKey(U'1', U'1')] = -1;
        return f;
    }();
    return font;
}

void checkFont(const engine::BitmapFont& font) {
    require(std::isfinite(font.lineHeight) && font.lineHeight > 0, "a line height not positive");
    require(std::isfinite(font.base), "a base that is not finite");
    require(font.scale.width >= 0 && font.scale.height >= 0, "a negative page size");
    for (const auto& [codePoint, g] : font.glyphs) {
        require(codePoint <= 0x10FFFF, "a glyph that is not a code point");
        require(g.page >= 0 && static_cast<std::size_t>(g.page) < font.pages.size(),
                "a glyph on a page that does not exist");
        require(g.rect.origin.x >= 0 && g.rect.origin.y >= 0 && g.rect.size.width >= 0 &&
                    g.rect.size.height >= 0,
                "a glyph with a negative position or size");
        require(
            (font.scale.width <= 0 || g.rect.origin.x + g.rect.size.width <= font.scale.width) &&
                (font.scale.height <= 0 ||
                 g.rect.origin.y + g.rect.size.height <= font.scale.height),
            "a glyph outside its page");
        require(std::isfinite(g.xOffset) && std::isfinite(g.yOffset) && std::isfinite(g.xAdvance),
                "glyph metrics that are not finite");
    }
}

bool hasPicture(const engine::BitmapFont& font, char32_t c) {
    const engine::Glyph* g = font.glyph(c);
    return g && g->rect.size.width > 0 && g->rect.size.height > 0;
}

// `wordsFit`: the font only moves the pen forward and draws within each advance, so that a line
// holding two words separated by a space must lie within the wrap width.
void layOut(const engine::BitmapFont& font, std::string_view utf8, float width, bool wordsFit) {
    const std::u32string text = engine::decodeUtf8(utf8);
    const auto newlines = static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
    const std::pair<engine::TextAlignment, float> ways[] = {{engine::TextAlignment::Center, 0.0f},
                                                            {engine::TextAlignment::Right, width}};
    for (const auto& [alignment, maxWidth] : ways) {
        const engine::TextLayout layout = engine::layoutText(font, utf8, alignment, maxWidth);
        if (text.empty()) {
            require(layout.lineCount == 0 && layout.quads.empty() &&
                        layout.contentSize.width == 0 && layout.contentSize.height == 0,
                    "an empty text with lines or a size");
            continue;
        }
        require(layout.lineCount == newlines + 1 || (maxWidth > 0 && layout.lineCount > newlines),
                "lines that do not match the text's line breaks");
        require(layout.lineWidths.size() == static_cast<std::size_t>(layout.lineCount),
                "not one width a line");
        for (const float w : layout.lineWidths) {
            require(std::isfinite(w), "a line width that is not finite");
        }
        require(layout.contentSize.width ==
                        *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end()) &&
                    layout.contentSize.height ==
                        static_cast<float>(layout.lineCount) * font.lineHeight,
                "a size other than the widest line by the lines' height");

        // Walk the text beside the quads: each drawn character has its quad, in order, but for
        // "\n" and the spaces dropped at a break (a font may draw spaces).
        std::size_t quad = 0;
        bool spaceSince = false; // a space since the previous quad
        bool breakSince = false; // a space or "\n" since the previous quad
        std::vector<bool> severalWords(static_cast<std::size_t>(layout.lineCount), false);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            const bool dropped =
                c == U' ' && (quad == layout.quads.size() || layout.quads[quad].textIndex != i);
            if (c == U'\n' || dropped || !hasPicture(font, c)) {
                spaceSince = spaceSince || c == U' ';
                breakSince = breakSince || c == U' ' || c == U'\n';
                continue;
            }
            require(quad < layout.quads.size() && layout.quads[quad].codePoint == c &&
                        layout.quads[quad].textIndex == i,
                    "quads out of text order");
            const engine::GlyphQuad& q = layout.quads[quad];
            require(std::isfinite(q.position.x) && std::isfinite(q.position.y),
                    "a quad that is not placed at a finite point");
            require(q.page >= 0 && static_cast<std::size_t>(q.page) < font.pages.size(),
                    "a quad on a page that does not exist");
            require(q.line >= 0 && q.line < layout.lineCount, "a quad on no line");
            if (quad > 0) {
                const engine::GlyphQuad& before = layout.quads[quad - 1];
                require(q.line >= before.line, "lines out of order");
                require(q.line == before.line || breakSince, "a line broken inside a word");
                if (q.line == before.line && spaceSince) {
                    severalWords[static_cast<std::size_t>(q.line)] = true;
                }
            }
            spaceSince = c == U' ';
            breakSince = c == U' ';
            ++quad;
        }
        require(quad == layout.quads.size(), "quads for characters that are not drawn");
        if (wordsFit && maxWidth > 0) {
            for (const engine::GlyphQuad& q : layout.quads) {
                const auto line = static_cast<std::size_t>(q.line);
                const float shift = layout.contentSize.width - layout.lineWidths[line];
                require(!severalWords[line] ||
                            q.position.x - shift + q.textureRect.size.width <= maxWidth,
                        "a line of several words wider than the wrap width");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view fontText = input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);
    const float width = size > 0 ? static_cast<float>(data[0] % 64) : 1.0f;
    const engine::Result<engine::BitmapFont> font = engine::parseBitmapFont(fontText, "fonts");
    if (font) {
        checkFont(font.value());
        layOut(font.value(), text, width, false);
    }
    layOut(fixedFont(), text, width, true);
    return 0;
}
