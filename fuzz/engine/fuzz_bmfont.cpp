// Any bytes as a BMFont text file; a font that parses lays out the same bytes as UTF-8 text,
// once unbounded and once wrapped to a width taken from the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/BitmapFont.hpp"
#include "engine/resources/TextLayout.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Result<engine::BitmapFont> font = engine::parseBitmapFont(text, "fonts");
    if (!font) {
        return 0;
    }
    (void)engine::layoutText(font.value(), text, engine::TextAlignment::Center, 0);
    const float width = size > 0 ? static_cast<float>(data[0] % 64) : 1.0f;
    (void)engine::layoutText(font.value(), text, engine::TextAlignment::Right, width);
    return 0;
}
