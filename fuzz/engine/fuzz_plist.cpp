// Any bytes as a property list, and what parses as one as a sprite sheet.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/PropertyList.hpp"
#include "engine/resources/SpriteSheet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Result<engine::PlistValue> plist = engine::parsePropertyList(text);
    if (plist) {
        (void)engine::parseSpriteSheet(plist.value());
    }
    (void)engine::parseRectString(text);
    return 0;
}
