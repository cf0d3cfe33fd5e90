// A strict reader of flat JSON objects (RFC 8259 grammar, without arrays and nested objects).
#include "drive/JsonReader.hpp"

#include <charconv>

namespace drive {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    engine::Result<JsonObjectMap> object() {
        JsonObjectMap members;
        space();
        if (!take('{')) {
            return engine::Failure{"the body is not a JSON object"};
        }
        space();
        if (take('}')) {
            return finish(std::move(members));
        }
        while (true) {
            space();
            std::string key;
            if (peek() != '"' || !string(key)) {
                return failure("a member name");
            }
            space();
            if (!take(':')) {
                return failure("a colon");
            }
            space();
            JsonValue value;
            if (!this->value(value)) {
                return failure(error_.empty() ? "a string, a whole number, true, false or null"
                                              : error_.c_str());
            }
            if (members.contains(key)) {
                return engine::Failure{"the member \"" + key + "\" is given twice"};
            }
            if (members.size() == kJsonMostMembers) {
                return engine::Failure{"the object has too many members"};
            }
            members.emplace(std::move(key), std::move(value));
            space();
            if (take('}')) {
                return finish(std::move(members));
            }
            if (!take(',')) {
                return failure("a comma or the end of the object");
            }
        }
    }

private:
    engine::Result<JsonObjectMap> finish(JsonObjectMap members) {
        space();
        if (at_ != text_.size()) {
            return engine::Failure{"the body goes on after its JSON object"};
        }
        return members;
    }

    engine::Failure failure(const char* wanted) const {
        return engine::Failure{"the JSON is malformed at byte " + std::to_string(at_) +
                               ": expected " + wanted};
    }

    [[nodiscard]] char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) == w) {
            at_ += w.size();
            return true;
        }
        return false;
    }
    void space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool value(JsonValue& out) {
        const char c = peek();
        if (c == '"') {
            std::string s;
            if (!string(s)) {
                return false;
            }
            out = std::move(s);
            return true;
        }
        if (word("true")) {
            out = true;
            return true;
        }
        if (word("false")) {
            out = false;
            return true;
        }
        if (word("null")) {
            out = nullptr;
            return true;
        }
        if (c == '{' || c == '[') {
            error_ = "no nested objects or arrays";
            return false;
        }
        return number(out);
    }

    // -?(0|[1-9][0-9]*) only: the board takes no fractions or exponents.
    bool number(JsonValue& out) {
        const std::size_t start = at_;
        take('-');
        if (take('0')) {
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') {
                ++at_;
            }
        } else {
            return false;
        }
        if (peek() == '.' || peek() == 'e' || peek() == 'E') {
            error_ = "a whole number";
            return false;
        }
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + at_, value);
        if (ec != std::errc{} || end != text_.data() + at_) {
            error_ = "a number of at most 18 digits";
            return false;
        }
        out = value;
        return true;
    }

    bool hex4(unsigned& out) {
        out = 0;
        for (int n = 0; n < 4; ++n) {
            const char c = peek();
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
            ++at_;
            out = out * 16 + digit;
        }
        return true;
    }

    bool string(std::string& out) {
        if (!take('"')) {
            return false;
        }
        std::size_t runStart = at_;
        const auto flush = [&] { out.append(text_.substr(runStart, at_ - runStart)); };
        while (true) {
            if (at_ >= text_.size()) {
                error_ = "the end of a string";
                return false;
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                flush();
                ++at_;
                break;
            }
            if (c < 0x20) {
                error_ = "no control characters inside a string";
                return false;
            }
            if (c != '\\') {
                ++at_;
                continue;
            }
            flush();
            ++at_;
            const char e = peek();
            ++at_;
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                if (!hex4(code)) {
                    error_ = "four hexadecimal digits after \\u";
                    return false;
                }
                if (code >= 0xDC00 && code <= 0xDFFF) {
                    error_ = "no lone low surrogate";
                    return false;
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low = 0;
                    if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                        error_ = "a low surrogate after a high one";
                        return false;
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, static_cast<char32_t>(code));
                break;
            }
            default:
                error_ = "a valid escape";
                return false;
            }
            runStart = at_;
        }
        std::u32string ignored;
        if (!decodeUtf8(out, ignored)) {
            error_ = "valid UTF-8";
            return false;
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

} // namespace

engine::Result<JsonObjectMap> parseFlatJson(std::string_view text) {
    return Reader(text).object();
}

bool decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            out += static_cast<char32_t>(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
                return false;
            }
            code = code << 6 | (c & 0x3F);
        }
        out += code;
        i += length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace drive
