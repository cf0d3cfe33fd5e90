// Property-list reading on top of pugixml: the XML is parsed first, then the element tree is
// checked and turned into values, so every malformed file ends in one clear message.
#include "engine/resources/PropertyList.hpp"

#include "engine/core/NumberText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <type_traits>
#include <unordered_set>

namespace engine {

// Turns property-list XML into a tree of PlistValue, each tagged with a kind that decides which
// accessor answers. parsePropertyList lets pugixml build the element tree, checks that <plist>
// holds exactly one value and passes it to Reader. Reader's value picks a handler by element name,
// and array and dict call back into value for their children, one level deeper. The first failure
// stops the walk and is passed up unchanged, with its line number. The finished values own their
// text, so they outlive both the XML and the pugixml document.
PlistValue PlistValue::text(PlistKind kind, std::string text) {
    PlistValue v;
    v.kind_ = kind;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::integer(std::int64_t value) {
    PlistValue v;
    v.kind_ = PlistKind::Integer;
    v.integer_ = value;
    return v;
}

PlistValue PlistValue::real(double value) {
    PlistValue v;
    v.kind_ = PlistKind::Real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::boolean(bool value) {
    PlistValue v;
    v.kind_ = PlistKind::Boolean;
    v.boolean_ = value;
    return v;
}

PlistValue PlistValue::array(std::vector<PlistValue> items) {
    PlistValue v;
    v.kind_ = PlistKind::Array;
    v.items_ = std::move(items);
    return v;
}

// keys and values run in parallel and must be equally long, since find uses a key's position as
// the index of its value.
PlistValue PlistValue::dict(std::vector<std::string> keys, std::vector<PlistValue> values) {
    PlistValue v;
    v.kind_ = PlistKind::Dict;
    v.keys_ = std::move(keys);
    v.items_ = std::move(values);
    return v;
}

// Date and Data values also keep their content in text_, but give null here, so a caller cannot
// take them for strings.
const std::string* PlistValue::asString() const {
    return kind_ == PlistKind::String ? &text_ : nullptr;
}

// A Real is not converted, even when it is whole: <real>3</real> gives nothing here and 3.0 from
// asNumber.
std::optional<std::int64_t> PlistValue::asInteger() const {
    if (kind_ == PlistKind::Integer) {
        return integer_;
    }
    return std::nullopt;
}

// Accepts both number kinds. An integer beyond 2^53 in size may be rounded, as a double cannot
// hold each one exactly.
std::optional<double> PlistValue::asNumber() const {
    if (kind_ == PlistKind::Integer) {
        return static_cast<double>(integer_);
    }
    if (kind_ == PlistKind::Real) {
        return real_;
    }
    return std::nullopt;
}

std::optional<bool> PlistValue::asBoolean() const {
    if (kind_ == PlistKind::Boolean) {
        return boolean_;
    }
    return std::nullopt;
}

// Searches in file order, so its cost grows with the number of keys. With keys "a" and "b",
// looking for "b" stops at position 1 and returns items_[1]. The pointer belongs to this dict and
// must not outlive it. Values of other kinds give null.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (kind_ != PlistKind::Dict) {
        return nullptr;
    }
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? nullptr : &items_[static_cast<std::size_t>(it - keys_.begin())];
}

namespace {

// "<name>" for messages.
std::string element(std::string_view name) {
    std::string text;
    text.reserve(name.size() + 2);
    text += '<';
    text += name;
    text += '>';
    return text;
}

// Returns a view into the argument, so that text must stay alive. Text made of white space alone
// becomes empty.
std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Walks the element tree and builds the values. source_ is a view used to work out line numbers
// for messages, so it must be the same text that pugixml parsed.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // depth counts the containers around the node, with 0 for the value directly in <plist>. array
    // and dict test it; leaf elements do not need to, as they never recurse.
    Result<PlistValue> value(const pugi::xml_node& node, int depth) {
        const std::string_view name = node.name();
        if (name == "dict") {
            return dict(node, depth);
        }
        if (name == "array") {
            return array(node, depth);
        }
        if (name == "string" || name == "date" || name == "data") {
            Result<std::string> content = textOf(node);
            if (!content) {
                return Failure{content.error()};
            }
            // The three kinds differ in their tag alone: a date is not interpreted and data is not
            // decoded.
            const PlistKind kind = name == "string" ? PlistKind::String
                                   : name == "date" ? PlistKind::Date
                                                    : PlistKind::Data;
            return PlistValue::text(kind, std::move(content).value());
        }
        if (name == "integer") {
            return integer(node);
        }
        if (name == "real") {
            return real(node);
        }
        if (name == "true" || name == "false") {
            // A text node counts as a child too, so <true>yes</true> is refused as well as a
            // nested element.
            if (node.first_child()) {
                return fail(node, element(std::string(name) + "/") + " must be empty");
            }
            return PlistValue::boolean(name == "true");
        }
        return fail(node, "unknown element " + element(name));
    }

private:
    Failure fail(const pugi::xml_node& node, const std::string& what) const {
        return Failure{"property list: " + what + " (line " + std::to_string(lineOf(node)) + ")"};
    }

    std::size_t lineOf(const pugi::xml_node& node) const {
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0) {
            return 0;
        }
        const std::string_view before =
            source_.substr(0, std::min(source_.size(), static_cast<std::size_t>(offset)));
        return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    }

    // Text and CDATA pieces of a leaf element, joined; child elements are an error.
    Result<std::string> textOf(const pugi::xml_node& node) const {
        std::string text;
        // An element without children gives an empty string. Pieces are joined in order, so
        // a<![CDATA[<]]>b becomes "a<b".
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                text += child.value();
            } else if (child.type() == pugi::node_element) {
                return fail(node, element(node.name()) + " holds an element");
            }
        }
        return text;
    }

    // The element's text as a number of type T: white space around it and a leading "+" allowed,
    // nothing else.
    template <class T>
    Result<T> numberOf(const pugi::xml_node& node, const std::string& problem) const {
        Result<std::string> content = textOf(node);
        if (!content) {
            return Failure{content.error()};
        }
        std::string_view digits = trimmed(content.value());
        // from_chars does not accept a leading plus sign, so it is removed first: "+5" is read as
        // "5".
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        T value{};
        const char* last = digits.data() + digits.size();
        const auto [end, ec] = [&] {
            if constexpr (std::is_same_v<T, double>) {
                return parseDouble(digits.data(), last, value);
            } else {
                return std::from_chars(digits.data(), last, value);
            }
        }();
        // The whole text must be used up, which refuses "12 3". For integers, 9223372036854775808
        // is one too large for 64 bits and is caught through ec. The message quotes the text as
        // written, before trimming.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
            return fail(node, problem + ": \"" + content.value() + "\"");
        }
        return value;
    }

    Result<PlistValue> integer(const pugi::xml_node& node) const {
        Result<std::int64_t> value =
            numberOf<std::int64_t>(node, "<integer> is not a 64-bit whole number");
        if (!value) {
            return Failure{value.error()};
        }
        return PlistValue::integer(value.value());
    }

    Result<PlistValue> real(const pugi::xml_node& node) const {
        Result<double> value = numberOf<double>(node, "<real> is not a number");
        if (!value) {
            return Failure{value.error()};
        }
        return PlistValue::real(value.value());
    }

    Result<PlistValue> array(const pugi::xml_node& node, int depth) {
        // Tested before the children are visited, which bounds the recursion: containers at depths
        // 0 to plistMaxDepth - 1 are read, and one at plistMaxDepth fails even if it is empty.
        if (depth >= plistMaxDepth) {
            return fail(node, "nested deeper than " + std::to_string(plistMaxDepth) + " levels");
        }
        std::vector<PlistValue> items;
        for (const pugi::xml_node& child : node.children()) {
            if (Failure f; !onlyElement(node, child, f)) {
                return f;
            }
            // What remains after the check above, such as white space, carries no value and is
            // skipped.
            if (child.type() != pugi::node_element) {
                continue;
            }
            Result<PlistValue> item = value(child, depth + 1);
            if (!item) {
                return Failure{item.error()};
            }
            items.push_back(std::move(item).value());
        }
        return PlistValue::array(std::move(items));
    }

    // Reads children as alternating keys and values, with pendingKey telling which is due. For
    // <key>a</key><integer>1</integer><key>b</key> the first two children store a = 1, the third
    // sets pendingKey to "b", and the end of the element then reports that "b" has no value.
    Result<PlistValue> dict(const pugi::xml_node& node, int depth) {
        if (depth >= plistMaxDepth) {
            return fail(node, "nested deeper than " + std::to_string(plistMaxDepth) + " levels");
        }
        std::vector<std::string> keys;
        std::vector<PlistValue> values;
        std::unordered_set<std::string> seen;
        std::optional<std::string> pendingKey;
        for (const pugi::xml_node& child : node.children()) {
            if (Failure f; !onlyElement(node, child, f)) {
                return f;
            }
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (!pendingKey) {
                if (std::string_view(child.name()) != "key") {
                    return fail(child, "<dict> expects <key>, found " + element(child.name()));
                }
                Result<std::string> key = textOf(child);
                if (!key) {
                    return Failure{key.error()};
                }
                // A repeated key is an error and not an overwrite, so find can never meet two
                // equal keys in a value read here.
                if (!seen.insert(key.value()).second) {
                    return fail(child, "duplicate key \"" + key.value() + "\"");
                }
                pendingKey = std::move(key).value();
                continue;
            }
            // Tested before value is called, which would otherwise report <key> as an unknown
            // element and not name the key that lacks its value.
            if (std::string_view(child.name()) == "key") {
                return fail(child, "key \"" + *pendingKey + "\" has no value");
            }
            Result<PlistValue> item = value(child, depth + 1);
            if (!item) {
                return Failure{item.error()};
            }
            // Key and value are stored together once the value has been read, which keeps both
            // vectors the same length.
            keys.push_back(std::move(*pendingKey));
            values.push_back(std::move(item).value());
            // Moving the string out leaves the optional still engaged, so without the reset the
            // next <key> would be taken for a missing value.
            pendingKey.reset();
        }
        if (pendingKey) {
            return fail(node, "key \"" + *pendingKey + "\" has no value");
        }
        return PlistValue::dict(std::move(keys), std::move(values));
    }

    // Containers hold elements and white space only.
    bool onlyElement(const pugi::xml_node& parent, const pugi::xml_node& child,
                     Failure& failure) const {
        if (child.type() == pugi::node_element) {
            return true;
        }
        // Nodes that are neither elements nor text pass, and the callers skip them. The failure
        // names the container, not the stray text.
        if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
            !trimmed(child.value()).empty()) {
            failure = fail(parent, element(parent.name()) + " holds loose text");
            return false;
        }
        return true;
    }

    std::string_view source_;
};

} // namespace

Result<PlistValue> parsePropertyList(std::string_view xml) {
    pugi::xml_document document;
    // Keep white-space-only strings: "<string> </string>" is a space, not an empty text.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // The encoding is fixed to UTF-8 and not guessed, so the byte offsets pugixml reports match
    // positions in xml.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        return Failure{std::string("property list: not well-formed XML: ") + parsed.description() +
                       " at byte " + std::to_string(parsed.offset)};
    }
    const pugi::xml_node root = document.document_element();
    if (!root || std::string_view(root.name()) != "plist") {
        return Failure{"property list: the root element is not <plist>"};
    }
    pugi::xml_node content;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() == pugi::node_element) {
            // content is a null node, which tests as false, until the first element is found; a
            // second element is therefore an error.
            if (content) {
                return Failure{"property list: <plist> holds more than one value"};
            }
            content = child;
        } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                   !trimmed(child.value()).empty()) {
            return Failure{"property list: <plist> holds loose text"};
        }
    }
    if (!content) {
        return Failure{"property list: <plist> holds no value"};
    }
    // Reader gets the same text that was parsed, which lineOf needs, and document must stay alive
    // until value returns because the nodes refer to it.
    Reader reader(xml);
    return reader.value(content, 0);
}

} // namespace engine
