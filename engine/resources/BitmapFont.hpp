// Bitmap fonts in the BMFont text format: glyph pictures on one or more page textures, with
// metrics and kerning, plus a cache so every label of a font shares one copy.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Result.hpp"
#include "engine/drawing/TextureHandle.hpp"
#include "engine/resources/FileLookup.hpp"

namespace engine {

struct Glyph {
    Rect rect;          // in the page texture, pixels, origin at its top left
    float xOffset = 0;  // from the pen to the picture's left edge
    float yOffset = 0;  // from the line's top down to the picture's top edge
    float xAdvance = 0; // pen movement after the glyph
    int page = 0;
};

struct BitmapFont {
    float lineHeight = 0;
    float base = 0;                           // from the line's top to the baseline
    Size scale;                               // page texture size the metrics refer to
    std::vector<std::filesystem::path> pages; // by page id
    // Parallel to pages: how drawing names them. The cache sets them; parsing leaves them out.
    std::vector<TextureHandle> pageTextures;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<std::uint64_t, float> kernings; // see kerningKey

    [[nodiscard]] static constexpr std::uint64_t kerningKey(char32_t first, char32_t second) {
        return (std::uint64_t{first} << 32) | second;
    }
    // Extra pen movement between two glyphs; 0 when the pair has none.
    [[nodiscard]] float kerning(char32_t first, char32_t second) const;
    [[nodiscard]] const Glyph* glyph(char32_t codePoint) const;

    // Notes which ASCII characters start a kerning pair, so that the kerning look-ups of the
    // others skip the hash table. For a font that is complete: kernings added afterwards are
    // not seen after an ASCII character. The font cache does it.
    void indexAscii();

private:
    static constexpr std::size_t kAscii = 128;
    bool asciiIndexed_ = false;
    std::bitset<kAscii> asciiStartsKerning_;
};

// Reads the text format; page files are taken relative to fontDir and may not climb out of it.
// Needs one "common" line with a positive lineHeight, every declared page exactly once, glyphs
// on existing pages and inside the page size, and each glyph id once.
[[nodiscard]] Result<BitmapFont> parseBitmapFont(std::string_view text,
                                                 const std::filesystem::path& fontDir);

class FontCache {
public:
    // The font the name resolves to, read on first use and kept by resolved path. Null when it
    // cannot be found or read; the reason is logged and kept in lastError().
    const BitmapFont* load(std::string_view fontFile, const FileLookup& lookup);
    // The same, remembered by the name asked for with the root and folders that resolved it:
    // after the first success the name costs no file-system call while they stay the same, so
    // a file added later in a more specific folder is not seen. What labels use.
    const BitmapFont* loadByName(std::string_view fontFile, const FileLookup& lookup);
    // loadByName's font, shared, with the name as the cache keeps it, so that a label holding
    // both needs no copy of either. Both null on failure.
    struct NamedFont {
        std::shared_ptr<const BitmapFont> font;
        std::shared_ptr<const std::string> name;
    };
    NamedFont shareByName(std::string_view fontFile, const FileLookup& lookup);
    [[nodiscard]] const std::string& lastError() const { return lastError_; }
    [[nodiscard]] std::size_t size() const { return fonts_.size(); }
    void clear() {
        byName_.clear();
        fonts_.clear();
    }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Resolved {
        std::filesystem::path root;
        std::vector<std::string> folders;
        std::shared_ptr<const BitmapFont> font;
        std::shared_ptr<const std::string> name;
    };

    std::shared_ptr<const BitmapFont> loadShared(std::string_view fontFile,
                                                 const FileLookup& lookup);

    std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> fonts_;
    std::unordered_map<std::string, Resolved, NameHash, std::equal_to<>> byName_;
    std::string lastError_;
};

} // namespace engine
