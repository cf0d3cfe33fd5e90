/*
 * Converts text between UTF-8 and UTF-16, replacing malformed input instead of reporting an error.
 * Decoding asks ruleFor what the lead byte requires, checks the bytes after it against that rule,
 * and only then assembles a code point. Encoding joins surrogate pairs first and leaves the byte
 * layout to appendUtf8. No state is kept between calls.
 */
#include "app/Utf16.hpp"

#include <cstddef>
#include <cstdint>

namespace app {

namespace {

constexpr char16_t replacement = u'\uFFFD';

bool isContinuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

// Length and first-continuation bounds of a well-formed sequence starting with lead (0 if none).
struct LeadRule {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

LeadRule ruleFor(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return {2, 0x80, 0xbf};
    }
    if (lead == 0xe0) {
        return {3, 0xa0, 0xbf}; // no overlong forms
    }
    if (lead == 0xed) {
        return {3, 0x80, 0x9f}; // no surrogates
    }
    // This range also covers 0xed, so the narrower 0xed rule has to be tested first or encoded
    // surrogates would pass.
    if (lead >= 0xe1 && lead <= 0xef) {
        return {3, 0x80, 0xbf};
    }
    if (lead == 0xf0) {
        return {4, 0x90, 0xbf};
    }
    if (lead >= 0xf1 && lead <= 0xf3) {
        return {4, 0x80, 0xbf};
    }
    if (lead == 0xf4) {
        return {4, 0x80, 0x8f}; // nothing above U+10FFFF
    }
    // Stray continuation bytes, 0xc0 and 0xc1 (overlong by nature) and 0xf5 upwards end here.
    return {0, 0, 0};
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // One unit a byte is enough: even a four-byte character gives only two units.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const LeadRule rule = ruleFor(lead);
        // The length test must come before the reads below; a character cut off by the end of the
        // text counts as malformed.
        bool wellFormed = rule.length != 0 && i + rule.length <= text.size();
        if (wellFormed) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            wellFormed = second >= rule.low && second <= rule.high;
            for (std::size_t k = 2; wellFormed && k < rule.length; ++k) {
                wellFormed = isContinuation(static_cast<unsigned char>(text[i + k]));
            }
        }
        // For the bytes E2 82 41 the third is no continuation, so E2 is replaced, then 82 on its
        // own, and 41 survives as 'A'.
        if (!wellFormed) {
            out += replacement; // this byte alone; the next one is looked at afresh
            ++i;
            continue;
        }
        // Strips the length marker from the lead: the mask is 0x1f, 0x0f or 0x07 for two, three or
        // four bytes.
        std::uint32_t code = lead & (0xff >> (rule.length + 1));
        for (std::size_t k = 1; k < rule.length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xd800 + (code >> 10));
            out += static_cast<char16_t>(0xdc00 + (code & 0x3ff));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += rule.length;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        // A high surrogate at the end, or before anything but a low one, falls to the next branch,
        // and the unit after it is read by itself.
        if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 &&
            text[i + 1] <= 0xdfff) {
            appendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (text[i + 1] - 0xdc00));
            ++i;
        } else if (unit >= 0xd800 && unit <= 0xdfff) {
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace app
