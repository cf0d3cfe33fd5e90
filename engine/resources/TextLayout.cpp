// Text layout in two passes: cut the code points into lines, then place each line's glyphs.
#include "engine/resources/TextLayout.hpp"

#include <algorithm>

namespace engine {

namespace {

constexpr char32_t replacement = 0xFFFD;

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The pen as it walks a line: advances and kerning between consecutive known glyphs.
class Pen {
public:
    explicit Pen(const BitmapFont& font) : font_(font) {}

    void reset() {
        x_ = 0;
        previous_ = 0;
        hasPrevious_ = false;
    }
    // Where the pen would stand after c; unknown characters do not move it.
    [[nodiscard]] float after(char32_t c) const {
        const Glyph* g = font_.glyph(c);
        if (!g) {
            return x_;
        }
        return x_ + kern(c) + g->xAdvance;
    }
    // The left of c's picture, then moves past it.
    float step(char32_t c, const Glyph*& placed) {
        placed = font_.glyph(c);
        if (!placed) {
            return x_;
        }
        // One look-up of the glyph and its kerning; the sums are after()'s.
        const float kerned = x_ + kern(c);
        const float left = kerned + placed->xOffset;
        x_ = kerned + placed->xAdvance;
        previous_ = c;
        hasPrevious_ = true;
        return left;
    }
    [[nodiscard]] float x() const { return x_; }

private:
    float kern(char32_t c) const { return hasPrevious_ ? font_.kerning(previous_, c) : 0.0f; }

    const BitmapFont& font_;
    float x_ = 0;
    char32_t previous_ = 0;
    bool hasPrevious_ = false;
};

float lineWidth(const BitmapFont& font, const std::u32string& text, Span line) {
    Pen pen(font);
    const Glyph* unused = nullptr;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        pen.step(text[i], unused);
    }
    return pen.x();
}

// Greedy wrap of one paragraph (no "\n" inside) into lines no wider than maxWidth.
void wrapParagraph(const BitmapFont& font, const std::u32string& text, Span paragraph,
                   float maxWidth, std::vector<Span>& lines) {
    Pen pen(font);
    const Glyph* unused = nullptr;
    std::size_t lineStart = paragraph.begin;
    std::size_t lastBreak = std::u32string::npos; // first space of the latest run after a word
    bool hasWord = false;
    std::size_t i = paragraph.begin;
    while (i < paragraph.end) {
        const char32_t c = text[i];
        // Only a space breaks a line: a word wider than the line stays whole, alone on it.
        if (c != U' ' && lastBreak != std::u32string::npos && pen.after(c) > maxWidth) {
            lines.push_back({lineStart, lastBreak});
            std::size_t next = lastBreak;
            while (next < paragraph.end && text[next] == U' ') {
                ++next;
            }
            lineStart = next;
            pen.reset();
            for (std::size_t j = next; j < i; ++j) {
                pen.step(text[j], unused);
            }
            hasWord = next < i;
            lastBreak = std::u32string::npos;
            continue; // measure c again on its new line
        }
        if (c == U' ') {
            if (hasWord && (i == 0 || text[i - 1] != U' ')) {
                lastBreak = i;
            }
        } else {
            hasWord = true;
        }
        pen.step(c, unused);
        ++i;
    }
    lines.push_back({lineStart, paragraph.end});
}

} // namespace

namespace {

// Decodes into `out`, replacing what it held.
void decodeInto(std::string_view utf8, std::u32string& out) {
    out.clear();
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
        } else {
            out.push_back(replacement);
            ++i;
            continue;
        }
        std::size_t consumed = 1;
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            if (i + consumed >= utf8.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i + consumed]);
            if (next < low || next > high) {
                valid = false;
                break;
            }
            value = (value << 6) | (next & 0x3F);
            ++consumed;
            low = 0x80;
            high = 0xBF;
        }
        out.push_back(valid ? value : replacement);
        i += consumed;
    }
}

} // namespace

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    decodeInto(utf8, out);
    return out;
}

TextLayout layoutText(const BitmapFont& font, std::string_view utf8, TextAlignment alignment,
                      float maxLineWidth) {
    TextLayout layout;
    layoutTextInto(layout, font, utf8, alignment, maxLineWidth);
    return layout;
}

void layoutTextInto(TextLayout& layout, const BitmapFont& font, std::string_view utf8,
                    TextAlignment alignment, float maxLineWidth) {
    layout.quads.clear();
    layout.lineWidths.clear();
    layout.contentSize = {};
    layout.lineCount = 0;
    // Scratch kept by the thread between calls: labels lay out often, mostly short texts. A
    // long text's buffers are let go afterwards rather than kept for the thread's life.
    thread_local std::u32string text;
    thread_local std::vector<Span> lines;
    struct Trim {
        ~Trim() {
            constexpr std::size_t kKept = 1024;
            if (text.capacity() > kKept) {
                std::u32string().swap(text);
            }
            if (lines.capacity() > kKept) {
                std::vector<Span>().swap(lines);
            }
        }
    } trim;
    decodeInto(utf8, text);
    if (text.empty()) {
        return;
    }
    lines.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        const Span paragraph{start, end};
        if (maxLineWidth > 0) {
            wrapParagraph(font, text, paragraph, maxLineWidth, lines);
        } else {
            lines.push_back(paragraph);
        }
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }

    std::vector<float>& widths = layout.lineWidths;
    widths.reserve(lines.size());
    for (const Span& line : lines) {
        widths.push_back(lineWidth(font, text, line));
    }
    const float widest = *std::max_element(widths.begin(), widths.end());
    layout.lineCount = static_cast<int>(lines.size());
    layout.contentSize = {widest, static_cast<float>(lines.size()) * font.lineHeight};

    layout.quads.reserve(text.size());
    Pen pen(font);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const float slack = widest - widths[n];
        const float shift = alignment == TextAlignment::Center  ? slack / 2
                            : alignment == TextAlignment::Right ? slack
                                                                : 0.0f;
        const float top = layout.contentSize.height - static_cast<float>(n) * font.lineHeight;
        pen.reset();
        for (std::size_t i = lines[n].begin; i < lines[n].end; ++i) {
            const Glyph* g = nullptr;
            const float left = pen.step(text[i], g);
            if (!g || g->rect.size.width <= 0 || g->rect.size.height <= 0) {
                continue;
            }
            layout.quads.push_back({g->rect, g->page,
                                    Vec2{shift + left, top - g->yOffset - g->rect.size.height},
                                    text[i], static_cast<int>(n), i});
        }
    }
}

} // namespace engine
