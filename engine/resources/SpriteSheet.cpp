// Sprite-sheet descriptions: the four property-list layouts that texture packers write.
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight as numbers
//   1: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}"
//   2: as 1, plus rotated
//   3: textureRect, spriteOffset, spriteSourceSize, textureRotated, aliases
#include "engine/resources/SpriteSheet.hpp"

#include "engine/core/NumberText.hpp"

#include <charconv>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

// Far beyond any texture; keeps every number inside float range.
constexpr double coordinateLimit = 1e9;

// The small parsers here take the view by reference and cut off what they have read, so each goes
// on where the last one stopped. After a failure the view may stand partway through, and callers
// give up then.
void skipSpaces(std::string_view& s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
}

bool expect(std::string_view& s, char c) {
    skipSpaces(s);
    if (s.empty() || s.front() != c) {
        return false;
    }
    s.remove_prefix(1);
    return true;
}

// Reads one number and leaves the view just behind it; a leading plus is taken off before
// parseDouble sees the text.
std::optional<float> number(std::string_view& s) {
    skipSpaces(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = parseDouble(s.data(), s.data() + s.size(), value);
    // The isfinite test is needed beside the limit: a NaN compares false with everything and would
    // pass the range check alone.
    if (ec != std::errc() || !std::isfinite(value) || std::fabs(value) > coordinateLimit) {
        return std::nullopt;
    }
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return static_cast<float>(value);
}

// Reads "{x,y}" and leaves what follows for the caller, so that parseRectString can read two of
// them in a row.
std::optional<Vec2> pair(std::string_view& s) {
    if (!expect(s, '{')) {
        return std::nullopt;
    }
    const std::optional<float> x = number(s);
    if (!x || !expect(s, ',')) {
        return std::nullopt;
    }
    const std::optional<float> y = number(s);
    if (!y || !expect(s, '}')) {
        return std::nullopt;
    }
    return Vec2{*x, *y};
}

// Takes the view by value, so looking past trailing spaces does not move the caller's.
bool atEnd(std::string_view s) {
    skipSpaces(s);
    return s.empty();
}

class FrameReader {
public:
    FrameReader(const std::string& name, const PlistValue& dict) : name_(name), dict_(dict) {}

    const std::string& error() const { return error_; }

    // Without a fallback a missing key is an error. A key that is present but unusable is an error
    // even with a fallback.
    float number(std::string_view key, std::optional<float> fallback) {
        const PlistValue* v = dict_.find(key);
        if (!v) {
            if (!fallback) {
                fail("has no " + std::string(key));
            }
            return fallback.value_or(0.0f);
        }
        const std::optional<double> n = v->asNumber();
        if (!n || !std::isfinite(*n) || std::fabs(*n) > coordinateLimit) {
            fail("has a " + std::string(key) + " that is not a finite number");
            return 0.0f;
        }
        return static_cast<float>(*n);
    }

    bool flag(std::string_view key) {
        const PlistValue* v = dict_.find(key);
        if (!v) {
            return false;
        }
        const std::optional<bool> b = v->asBoolean();
        if (!b) {
            fail("has a " + std::string(key) + " that is not true or false");
        }
        return b.value_or(false);
    }

    // Null means absent or not a string. Only the second, or a missing required key, records an
    // error, so point() and size() can answer null with their default either way.
    const std::string* text(std::string_view key, bool required) {
        const PlistValue* v = dict_.find(key);
        if (!v) {
            if (required) {
                fail("has no " + std::string(key));
            }
            return nullptr;
        }
        const std::string* s = v->asString();
        if (!s) {
            fail("has a " + std::string(key) + " that is not a string");
        }
        return s;
    }

    // The one string value that must be present; a frame without its rectangle fails.
    std::optional<Rect> rect(std::string_view key) {
        const std::string* s = text(key, true);
        if (!s) {
            return std::nullopt;
        }
        const std::optional<Rect> r = parseRectString(*s);
        if (!r) {
            fail("has a malformed " + std::string(key) + " \"" + *s + "\"");
        }
        return r;
    }

    Vec2 point(std::string_view key) {
        const std::string* s = text(key, false);
        if (!s) {
            return {};
        }
        const std::optional<Vec2> p = parsePointString(*s);
        if (!p) {
            fail("has a malformed " + std::string(key) + " \"" + *s + "\"");
        }
        return p.value_or(Vec2{});
    }

    // The fallback is also returned for a malformed string, but then the error is set and the
    // frame is refused.
    Size size(std::string_view key, Size fallback) {
        const std::string* s = text(key, false);
        if (!s) {
            return fallback;
        }
        const std::optional<Vec2> p = parsePointString(*s);
        if (!p) {
            fail("has a malformed " + std::string(key) + " \"" + *s + "\"");
            return fallback;
        }
        return {p->x, p->y};
    }

    void fail(const std::string& what) {
        // Keeps the first failure, so later ones do not hide it.
        if (error_.empty()) {
            error_ = "sprite sheet: frame \"" + name_ + "\" " + what;
        }
    }

private:
    const std::string& name_;
    const PlistValue& dict_;
    std::string error_;
};

// Fills the frame by the layout of the given format. Names are added to aliases only in format 3,
// and the caller may use them only when the result is a success.
Result<SpriteFrame> readFrame(const std::string& name, const PlistValue& dict, int format,
                              std::vector<std::string>& aliases) {
    FrameReader in(name, dict);
    SpriteFrame frame;
    frame.name = name;
    if (format == 0) {
        // Braced lists are evaluated left to right, so with both missing the error names x, not y.
        frame.rect.origin = {in.number("x", std::nullopt), in.number("y", std::nullopt)};
        frame.rect.size = {in.number("width", std::nullopt), in.number("height", std::nullopt)};
        frame.offset = {in.number("offsetX", 0.0f), in.number("offsetY", 0.0f)};
        // Old writers stored the original width negated.
        frame.originalSize = {std::fabs(in.number("originalWidth", frame.rect.size.width)),
                              std::fabs(in.number("originalHeight", frame.rect.size.height))};
    } else if (format == 1 || format == 2) {
        frame.rect = in.rect("frame").value_or(Rect{});
        frame.offset = in.point("offset");
        // Format 1 does not look at the key at all, so even a malformed "rotated" there is no
        // error.
        frame.rotated = format == 2 && in.flag("rotated");
        frame.originalSize = in.size("sourceSize", frame.rect.size);
    } else {
        frame.rect = in.rect("textureRect").value_or(Rect{});
        frame.offset = in.point("spriteOffset");
        frame.rotated = in.flag("textureRotated");
        frame.originalSize = in.size("spriteSourceSize", frame.rect.size);
        if (const PlistValue* list = dict.find("aliases")) {
            if (list->kind() != PlistKind::Array) {
                in.fail("has aliases that are not an array");
            }
            for (const PlistValue& alias : list->items()) {
                if (!alias.asString()) {
                    in.fail("has an alias that is not a string");
                    break;
                }
                aliases.push_back(*alias.asString());
            }
        }
    }
    // Zero sizes pass, and offsets may be negative. insideTexture relies on this check, as it
    // tests only the far edges.
    if (in.error().empty() && (frame.rect.origin.x < 0 || frame.rect.origin.y < 0 ||
                               frame.rect.size.width < 0 || frame.rect.size.height < 0 ||
                               frame.originalSize.width < 0 || frame.originalSize.height < 0)) {
        in.fail("has a negative position or size");
    }
    if (!in.error().empty()) {
        return Failure{in.error()};
    }
    return frame;
}

} // namespace

// The whole text must be used up: "{1,2}" is read, "{1,2}x" is refused.
std::optional<Vec2> parsePointString(std::string_view text) {
    const std::optional<Vec2> p = pair(text);
    if (!p || !atEnd(text)) {
        return std::nullopt;
    }
    return p;
}

// For "{{2,3},{10,20}}" the outer brace is taken first, then the origin (2,3), the comma, the size
// 10 x 20 and the closing brace, after which only spaces may follow.
std::optional<Rect> parseRectString(std::string_view text) {
    if (!expect(text, '{')) {
        return std::nullopt;
    }
    const std::optional<Vec2> origin = pair(text);
    if (!origin || !expect(text, ',')) {
        return std::nullopt;
    }
    const std::optional<Vec2> size = pair(text);
    if (!size || !expect(text, '}') || !atEnd(text)) {
        return std::nullopt;
    }
    return Rect{*origin, Size{size->x, size->y}};
}

// Reads the metadata first, because the format decides how each frame is read. The first failure
// ends the parse, so the caller gets the whole sheet or an error.
Result<SpriteSheet> parseSpriteSheet(const PlistValue& root) {
    if (root.kind() != PlistKind::Dict) {
        return Failure{"sprite sheet: the property list is not a dictionary"};
    }
    SpriteSheet sheet;
    // Stays 0 when the sheet has no metadata or the metadata names no format.
    int format = 0;
    if (const PlistValue* metadata = root.find("metadata")) {
        if (metadata->kind() != PlistKind::Dict) {
            return Failure{"sprite sheet: metadata is not a dictionary"};
        }
        if (const PlistValue* f = metadata->find("format")) {
            const std::optional<std::int64_t> n = f->asInteger();
            // The range is checked on the 64-bit value, before the cast to int could cut it short.
            if (!n || *n < 0 || *n > 3) {
                return Failure{"sprite sheet: unsupported format (formats 0 to 3 are read)"};
            }
            format = static_cast<int>(*n);
        }
        const PlistValue* texture = metadata->find("textureFileName");
        // The second key is consulted only when the first is absent; a first one of the wrong type
        // is an error.
        if (!texture) {
            texture = metadata->find("realTextureFileName");
        }
        if (texture) {
            if (!texture->asString()) {
                return Failure{"sprite sheet: the texture file name is not a string"};
            }
            sheet.textureFileName = *texture->asString();
        }
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->kind() != PlistKind::Dict) {
        return Failure{"sprite sheet: no \"frames\" dictionary"};
    }
    std::unordered_set<std::string> names;
    // Keys and items run in parallel: the name at i belongs to the dictionary at i.
    for (std::size_t i = 0; i < frames->keys().size(); ++i) {
        const std::string& name = frames->keys()[i];
        const PlistValue& entry = frames->items()[i];
        if (entry.kind() != PlistKind::Dict) {
            return Failure{"sprite sheet: frame \"" + name + "\" is not a dictionary"};
        }
        std::vector<std::string> aliases;
        Result<SpriteFrame> frame = readFrame(name, entry, format, aliases);
        if (!frame) {
            return Failure{frame.error()};
        }
        // An alias is a full copy of the frame under another name. The copies are made first,
        // because the frame itself is moved away after the loop.
        for (const std::string& alias : aliases) {
            SpriteFrame copy = frame.value();
            copy.name = alias;
            sheet.frames.push_back(std::move(copy));
        }
        sheet.frames.push_back(std::move(frame).value());
    }
    // Names are compared once all frames are gathered, so clashes are found whatever the order: a
    // frame "a" with the alias "b" next to a frame "b" is refused, as is a frame listing its own
    // name. Let through, one would replace the other in the cache, which keeps one frame for each
    // name.
    for (const SpriteFrame& frame : sheet.frames) {
        if (!names.insert(frame.name).second) {
            return Failure{"sprite sheet: the frame name \"" + frame.name + "\" appears twice"};
        }
    }
    return sheet;
}

} // namespace engine
