// Any bytes as a BMFont text file and as text to lay out. The input is split at its first NUL
// byte: before it the font, after it the text (without a NUL, the whole input is both). The text
// is laid out in that font when it parses and always in a small fixed font that has U+FFFD, so
// cut and invalid UTF-8 is exercised whatever the font bytes; unbounded and wrapped to a width
// taken from the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/BitmapFont.hpp"
#include "engine/resources/TextLayout.hpp"

namespace {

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

void layOut(const engine::BitmapFont& font, std::string_view text, float width) {
    (void)engine::layoutText(font, text, engine::TextAlignment::Center, 0);
    (void)engine::layoutText(font, text, engine::TextAlignment::Right, width);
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
        layOut(font.value(), text, width);
    }
    layOut(fixedFont(), text, width);
    return 0;
}
