// Any bytes as a property list, what parses as one as a sprite sheet, and the bytes as a rect
// string; and, since few byte strings are property lists, the same bytes as a recipe for a sheet's
// value tree (formats, frame keys, numbers, point and rect strings, aliases, most of them sound) so
// that most runs reach the sheet reader's checks. What parses must keep to the readers' promises:
// unique dict keys each with its value and nesting within plistMaxDepth; sheet frames with finite
// numbers, no negative position or size and names that appear once; rects of finite numbers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/resources/PropertyList.hpp"
#include "engine/resources/SpriteSheet.hpp"

namespace {

// Reports a broken promise by aborting, which libFuzzer records as a crash on the current input;
// the message goes to stderr first because abort does not return.
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// False for infinities as well as NaN. The overload for sizes does the same, so a check can name a
// point or a size alike.
bool finite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool finite(engine::Size s) {
    return std::isfinite(s.width) && std::isfinite(s.height);
}

// `depth`: containers around this value.
void checkValue(const engine::PlistValue& value, int depth) {
    // Only dicts and arrays count towards the depth. A plain value may therefore sit inside the
    // deepest container allowed, where depth equals plistMaxDepth, while another container there
    // fails.
    const bool container =
        value.kind() == engine::PlistKind::Dict || value.kind() == engine::PlistKind::Array;
    // Checked before the recursion below, so this walk itself never descends more than one level
    // past the limit, whatever tree it is given.
    require(!container || depth < engine::plistMaxDepth, "nested deeper than the limit");
    if (value.kind() == engine::PlistKind::Dict) {
        // Keys and items are parallel lists, so equal lengths are what pairs each key with a
        // value.
        require(value.keys().size() == value.items().size(), "a dict key without its value");
        std::unordered_set<std::string_view> keys;
        for (const std::string& key : value.keys()) {
            require(keys.insert(key).second, "a dict key twice");
            // Lookup by name has to agree with the listing: a key that is listed but cannot be
            // found would make the value unreachable for a caller.
            require(value.find(key) != nullptr, "a dict key that is not found");
        }
    } else {
        require(value.keys().empty(), "keys outside a dict");
    }
    require(container || value.items().empty(), "items outside a container");
    for (const engine::PlistValue& item : value.items()) {
        checkValue(item, depth + 1);
    }
}

void checkSheet(const engine::SpriteSheet& sheet) {
    // One set spans the whole sheet, so a name shared by two different frames is caught, not just
    // a repeat beside its neighbour.
    std::unordered_set<std::string_view> names;
    for (const engine::SpriteFrame& frame : sheet.frames) {
        require(names.insert(frame.name).second, "a frame name twice");
        require(finite(frame.rect.origin) && finite(frame.rect.size) && finite(frame.offset) &&
                    finite(frame.originalSize),
                "a frame number that is not finite");
        // The offset is left out on purpose of this test: it may be negative and only has to be
        // finite.
        require(frame.rect.origin.x >= 0 && frame.rect.origin.y >= 0 &&
                    frame.rect.size.width >= 0 && frame.rect.size.height >= 0 &&
                    frame.originalSize.width >= 0 && frame.originalSize.height >= 0,
                "a frame with a negative position or size");
    }
}

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t next() {
        // The cast keeps bytes above 127 in 128 to 255 where char is signed. Past the end every
        // draw is 0, so an input of any length, even an empty one, gives a complete tree.
        return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0;
    }
    [[nodiscard]] bool done() const { return at_ >= bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Mostly sound numbers, now and then one a sheet must refuse or that only just passes.
std::string numberText(Bytes& in) {
    constexpr std::array<std::string_view, 8> sound = {"0",   "1",   "2.5", "40",
                                                       "130", " 4 ", "+3",  "1e9"};
    constexpr std::array<std::string_view, 12> risky = {
        "-1", "-0", "1e10", "-1e9", "1e-40", "inf", "nan", "3.4e38", "0x10", "", "1,", "1e9 x"};
    const std::uint8_t b = in.next();
    // 224 of the 256 byte values pick a sound number, each of the eight equally often. The other
    // 32 go to the risky list: 224 gives index 8, "0x10".
    return std::string(b < 224 ? sound[b % sound.size()] : risky[b % risky.size()]);
}

std::string pointText(Bytes& in) {
    // Drawn into a local first because the operands of + may be evaluated in either order; this
    // fixes x as the earlier bytes, so one input gives the same tree with every compiler.
    const std::string x = numberText(in);
    return "{" + x + "," + numberText(in) + "}";
}

engine::PlistValue string(std::string text) {
    return engine::PlistValue::text(engine::PlistKind::String, std::move(text));
}

// The order and the count matter: valueOf casts a number from 0 to 4 to this type, so a new shape
// needs that modulus raised too.
enum class Shape { Number, Point, Rect, Flag, Names };

// A value of the shape a key wants, or now and then of another.
engine::PlistValue valueOf(Shape shape, Bytes& in) {
    // This one byte both decides whether the shape is swapped and, further down, picks the
    // variant: integer or real, true or false, or how many aliases.
    const std::uint8_t b = in.next();
    if (b >= 240) {
        // Reached by 16 of 256 byte values. For example, 241 turns any wanted shape into Point,
        // since 241 % 5 is 1.
        shape = static_cast<Shape>(b % 5);
    }
    switch (shape) {
    case Shape::Number: {
        if (b % 2 == 0) {
            constexpr std::array<std::int64_t, 8> integers = {
                0, 1, 40, 130, 7, -1, 10'000'000'000, std::numeric_limits<std::int64_t>::max()};
            const std::uint8_t pick = in.next();
            // Below 224 only the first five, small and non-negative, can come up. From 224 on the
            // last three can too: 229 % 8 is 5, which gives -1.
            return engine::PlistValue::integer(integers[pick < 224 ? pick % 5 : pick % 8]);
        }
        // strtod stops at the first character it cannot use, so "1," becomes 1 and "" becomes 0,
        // while "inf" and "nan" reach the sheet as real values that are not finite.
        return engine::PlistValue::real(std::strtod(numberText(in).c_str(), nullptr));
    }
    case Shape::Point:
        return string(pointText(in));
    case Shape::Rect: {
        // Named before the size is drawn for the same reason as x in pointText: the byte order
        // must not depend on evaluation order.
        const std::string origin = pointText(in);
        return string("{" + origin + "," + pointText(in) + "}");
    }
    case Shape::Flag:
        return engine::PlistValue::boolean(b % 2 == 0);
    case Shape::Names:
    default: {
        // "alias.png" is listed twice so that half the draws hit it, which makes the same alias
        // within a frame or across frames common.
        constexpr std::array<std::string_view, 4> names = {"alias.png", "other.png", "a.png",
                                                           "alias.png"};
        std::vector<engine::PlistValue> aliases;
        for (int n = b % 3; n > 0; --n) {
            aliases.push_back(string(std::string(names[in.next() % names.size()])));
        }
        return engine::PlistValue::array(std::move(aliases));
    }
    }
}

struct Key {
    std::string_view name;
    Shape shape;
};

// Each format's keys, the ones it needs first.
constexpr std::array<Key, 8> kFormat0 = {{{"x", Shape::Number},
                                          {"y", Shape::Number},
                                          {"width", Shape::Number},
                                          {"height", Shape::Number},
                                          {"offsetX", Shape::Number},
                                          {"offsetY", Shape::Number},
                                          {"originalWidth", Shape::Number},
                                          {"originalHeight", Shape::Number}}};
// Used for formats 1 and 2 alike; only the first key counts as needed.
constexpr std::array<Key, 4> kFormat2 = {{{"frame", Shape::Rect},
                                          {"offset", Shape::Point},
                                          {"sourceSize", Shape::Point},
                                          {"rotated", Shape::Flag}}};
constexpr std::array<Key, 5> kFormat3 = {{{"textureRect", Shape::Rect},
                                          {"spriteOffset", Shape::Point},
                                          {"spriteSourceSize", Shape::Point},
                                          {"textureRotated", Shape::Flag},
                                          {"aliases", Shape::Names}}};

// `needed` is how many keys at the front of the table the format requires. Names and values are
// appended together, so they stay parallel as the dict expects.
template <std::size_t N>
engine::PlistValue frameDict(const std::array<Key, N>& keys, std::size_t needed, Bytes& in) {
    std::vector<std::string> names;
    std::vector<engine::PlistValue> values;
    const std::uint8_t optional = in.next();
    for (std::size_t k = 0; k < N; ++k) {
        // A needed key is left out now and then, an optional one kept half the time.
        const bool keep = k < needed ? optional < 248 : (optional >> (k % 8) & 1) != 0;
        if (keep) {
            names.emplace_back(keys[k].name);
            values.push_back(valueOf(keys[k].shape, in));
        }
    }
    return engine::PlistValue::dict(std::move(names), std::move(values));
}

engine::PlistValue sheetTree(Bytes& in) {
    const std::uint8_t format = in.next();
    std::vector<std::string> frameNames;
    std::vector<engine::PlistValue> frames;
    for (int n = 1 + in.next() % 3; n > 0; --n) {
        // n counts down from at most 3, so the frame keys differ within a sheet, and none equals
        // an alias from valueOf. Repeated names can thus come only from the aliases.
        frameNames.push_back("f" + std::to_string(n) + ".png");
        switch (format % 4) {
        case 0:
            frames.push_back(frameDict(kFormat0, 4, in));
            break;
        case 1:
        case 2:
            frames.push_back(frameDict(kFormat2, 1, in));
            break;
        default:
            frames.push_back(frameDict(kFormat3, 1, in));
            break;
        }
    }
    std::vector<engine::PlistValue> metadata;
    // Normally the number matches the keys built above. From 250 on the raw byte is stored
    // instead: 251 builds format 3 frames but declares format 251.
    metadata.push_back(engine::PlistValue::integer(format < 250 ? format % 4 : format));
    std::vector<engine::PlistValue> root;
    // Pushed in the order of the key list in the return below; swapping the two would file the
    // frames under "metadata".
    root.push_back(engine::PlistValue::dict(std::move(frameNames), std::move(frames)));
    root.push_back(engine::PlistValue::dict({"format"}, std::move(metadata)));
    return engine::PlistValue::dict({"frames", "metadata"}, std::move(root));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Result<engine::PlistValue> plist = engine::parsePropertyList(text);
    if (plist) {
        // The root has no container around it, so its depth is 0.
        checkValue(plist.value(), 0);
        // Any property list is handed on, not only ones that look like a sheet. A refusal here is
        // an acceptable outcome; only an accepted sheet is checked.
        const engine::Result<engine::SpriteSheet> sheet = engine::parseSpriteSheet(plist.value());
        if (sheet) {
            checkSheet(sheet.value());
        }
    }
    if (const std::optional<engine::Rect> rect = engine::parseRectString(text)) {
        require(finite(rect->origin) && finite(rect->size), "a rect number that is not finite");
    }
    // Starts again at the first byte, independent of whether the text parsed above. The tree is
    // built directly as values, so the sheet reader is exercised without the property list parser.
    Bytes recipe(text);
    const engine::Result<engine::SpriteSheet> built = engine::parseSpriteSheet(sheetTree(recipe));
    if (built) {
        checkSheet(built.value());
    }
    return 0;
}
