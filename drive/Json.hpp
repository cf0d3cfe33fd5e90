// Building JSON lines: one object at a time, members in the order they are added.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace drive {

// A JSON string literal. Valid UTF-8 passes through; control characters are escaped and every
// byte that is not part of valid UTF-8 becomes U+FFFD, so any text gives valid JSON.
[[nodiscard]] std::string jsonString(std::string_view text);
// Shortest form up to 4 decimals ("25.2", "0", "-3.5"); non-finite numbers become null.
[[nodiscard]] std::string jsonNumber(double value);

class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view text);
    JsonObject& add(std::string_view key, const char* text) {
        return add(key, std::string_view(text));
    }
    JsonObject& add(std::string_view key, const std::string& text) {
        return add(key, std::string_view(text));
    }
    JsonObject& add(std::string_view key, double number);
    JsonObject& add(std::string_view key, int number);
    JsonObject& add(std::string_view key, bool flag);
    JsonObject& add(std::string_view key, std::span<const int> numbers);
    JsonObject& add(std::string_view key, std::span<const float> numbers);
    // `json` is already a JSON value.
    JsonObject& addRaw(std::string_view key, std::string_view json);

    [[nodiscard]] std::string str() const { return body_ + "}"; }

private:
    void key(std::string_view name);

    std::string body_ = "{";
};

} // namespace drive
