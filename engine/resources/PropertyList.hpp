// XML property lists (the format of sprite-sheet descriptions) read into a small value tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace engine {

enum class PlistKind { Dict, Array, String, Integer, Real, Boolean, Date, Data };

class PlistValue {
public:
    // A String, Date or Data holds its text as written (data stays base64).
    static PlistValue text(PlistKind kind, std::string text);
    static PlistValue integer(std::int64_t value);
    static PlistValue real(double value);
    static PlistValue boolean(bool value);
    static PlistValue array(std::vector<PlistValue> items);
    // Keys are unique; entries keep the order of the file.
    static PlistValue dict(std::vector<std::string> keys, std::vector<PlistValue> values);

    [[nodiscard]] PlistKind kind() const { return kind_; }

    // Null unless this is a String.
    [[nodiscard]] const std::string* asString() const;
    // The text of a String, Date or Data; empty for other kinds.
    [[nodiscard]] const std::string& textValue() const { return text_; }
    [[nodiscard]] std::optional<std::int64_t> asInteger() const;
    // Integers count as numbers too.
    [[nodiscard]] std::optional<double> asNumber() const;
    [[nodiscard]] std::optional<bool> asBoolean() const;

    // Array items, or dict values in file order; empty for other kinds.
    [[nodiscard]] const std::vector<PlistValue>& items() const { return items_; }
    // Dict keys in file order, matching items().
    [[nodiscard]] const std::vector<std::string>& keys() const { return keys_; }
    // The value under a key of a dict; null when absent or not a dict.
    [[nodiscard]] const PlistValue* find(std::string_view key) const;

private:
    PlistKind kind_ = PlistKind::String;
    std::string text_;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    bool boolean_ = false;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;
};

// Dicts and arrays nested deeper than this are refused rather than walked.
inline constexpr int plistMaxDepth = 64;

// The root value of an XML property list, or what is wrong with the text.
[[nodiscard]] Result<PlistValue> parsePropertyList(std::string_view xml);

} // namespace engine
