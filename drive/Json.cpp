// JSON text for the events of a played game.
#include "drive/Json.hpp"

#include <cmath>
#include <cstdio>

namespace drive {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Bounds of the second byte; the leads E0, ED, F0 and F4 narrow them, while later bytes keep
    // 80 to BF.
    unsigned low = 0x80, high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte below A0 would spell a character that fits in two bytes, and
        // such overlong forms are not valid.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // After ED, A0 and up would give the surrogates U+D800 to U+DFFF, which UTF-8 excludes.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90 or more to get past U+FFFF, and F4 at most 8F to stay within U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned c = byte(i + k);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) {
            out += "\\ufffd";
            // Steps one byte, not a whole sequence, so reading picks up at the next possible lead.
            // E2 82 at the end of the text gives two U+FFFD: E2 lacks its third byte, and 82
            // cannot lead.
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out + "\"";
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string out = text;
    // 25.2 arrives as 25.2000 and ends as 25.2; 100 arrives as 100.0000, where the point stops the
    // loop, so its own zeros stay.
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    // A small negative such as -0.00001 prints as -0.0000 and is stripped to -0.
    return out == "-0" ? "0" : out;
}

void JsonObject::key(std::string_view name) {
    // The body starts as an opening brace, so a size above 1 means a member is already there and a
    // comma must follow it.
    if (body_.size() > 1) {
        body_ += ", ";
    }
    body_ += jsonString(name);
    body_ += ": ";
}

JsonObject& JsonObject::add(std::string_view name, std::string_view text) {
    key(name);
    body_ += jsonString(text);
    return *this;
}

JsonObject& JsonObject::add(std::string_view name, double number) {
    key(name);
    body_ += jsonNumber(number);
    return *this;
}

JsonObject& JsonObject::add(std::string_view name, int number) {
    key(name);
    body_ += std::to_string(number);
    return *this;
}

JsonObject& JsonObject::add(std::string_view name, bool flag) {
    key(name);
    body_ += flag ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::add(std::string_view name, std::span<const int> numbers) {
    key(name);
    body_ += '[';
    // An empty span skips the loop and leaves [].
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        body_ += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
    }
    body_ += ']';
    return *this;
}

JsonObject& JsonObject::add(std::string_view name, std::span<const float> numbers) {
    key(name);
    body_ += '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        body_ += (i == 0 ? "" : ", ") + jsonNumber(numbers[i]);
    }
    body_ += ']';
    return *this;
}

// The value goes in unescaped and unchecked, so a malformed one spoils the whole object.
JsonObject& JsonObject::addRaw(std::string_view name, std::string_view json) {
    key(name);
    body_ += json;
    return *this;
}

} // namespace drive
