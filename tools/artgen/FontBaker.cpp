#include "tools/artgen/FontBaker.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tools/artgen/Canvas.hpp"
#include "tools/artgen/SheetWriter.hpp"

namespace artgen {

namespace {

// FT_Library and FT_Face are pointer types themselves, so the aliases below strip the pointer
// before handing the type to unique_ptr. An empty unique_ptr does not call its closer.
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

std::vector<char32_t> characterSet() {
    std::vector<char32_t> set;
    for (char32_t c = 0x20; c < 0x7f; ++c) {
        set.push_back(c);
    }
    set.push_back(U'\u00f7');
    set.push_back(U'\u00d7');
    return set;
}

// One glyph's picture: coverage of the white glyph and of its shadow, same size.
struct GlyphPicture {
    // The code is what the description lists, while the index is the font's own number for the
    // glyph and is what the kerning lookup takes.
    char32_t code = 0;
    FT_UInt index = 0;
    int width = 0;
    int height = 0;
    // Offsets from the pen position and from the top of the line to the picture's top left corner,
    // padding included.
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    // Row by row, width * height values from 0 to 1. Both maps stay empty for a character without
    // ink.
    std::vector<float> glyph;
    std::vector<float> shadow;
};

// The shadow's opacity where its coverage is full: 0.45 becomes an alpha byte of 115.
constexpr float shadowAlpha = 0.45f;

GlyphPicture renderGlyph(FT_Face face, char32_t code, int base, int shadowDrop,
                         const std::string& fontName) {
    GlyphPicture g;
    g.code = code;
    g.index = FT_Get_Char_Index(face, code);
    // FreeType answers 0 for a character the font does not map. Drawing it anyway would bake the
    // font's placeholder glyph.
    if (g.index == 0) {
        throw std::runtime_error(fontName + ": the font has no glyph for U+" +
                                 std::to_string(static_cast<std::uint32_t>(code)));
    }
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        throw std::runtime_error(fontName + ": FreeType cannot render U+" +
                                 std::to_string(static_cast<std::uint32_t>(code)));
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType gives the advance in 64ths of a pixel, and adding 32 before the shift rounds to the
    // nearest: 845 (13.2 pixels) gives 13 and 864 (13.5) gives 14.
    g.xAdvance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int bw = static_cast<int>(bitmap.width);
    const int bh = static_cast<int>(bitmap.rows);
    // A space has no bitmap but still moves the pen, so it returns with its advance set and a size
    // of zero.
    if (bw == 0 || bh == 0) {
        return g;
    }
    // Room for the blur (1 pixel) on every side and for the drop below.
    const int pad = 1;
    g.width = bw + 2 * pad;
    // With a 10x12 bitmap and a drop of 2 the picture is 12x16, which just holds the glyph and the
    // blurred shadow.
    g.height = bh + 2 * pad + shadowDrop;
    g.xOffset = slot->bitmap_left - pad;
    // bitmap_top counts upward from the baseline and yOffset downward from the line's top: base
    // 30, top 22 and a pad of 1 give 7.
    g.yOffset = base - slot->bitmap_top - pad;
    g.glyph.assign(static_cast<std::size_t>(g.width * g.height), 0.0f);
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            // Rows lie pitch bytes apart, which may be more than the bitmap's width. The values
            // are copied because the next FT_Load_Glyph reuses the slot.
            const unsigned char v = bitmap.buffer[y * bitmap.pitch + x];
            g.glyph[static_cast<std::size_t>((y + pad) * g.width + x + pad)] = v / 255.0f;
        }
    }
    // The shadow: the glyph moved down and blurred by a 3x3 box.
    g.shadow.assign(g.glyph.size(), 0.0f);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy - shadowDrop;
                    // Samples outside the picture count as zero but the sum is still divided by
                    // nine, so the shadow fades out at the borders.
                    if (sx >= 0 && sy >= 0 && sx < g.width && sy < g.height) {
                        sum += g.glyph[static_cast<std::size_t>(sy * g.width + sx)];
                    }
                }
            }
            g.shadow[static_cast<std::size_t>(y * g.width + x)] = sum / 9.0f;
        }
    }
    return g;
}

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

FontFiles bakeFont(const FontStyle& style) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw std::runtime_error("FreeType cannot start");
    }
    const Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), style.fontFile.c_str(), 0, &rawFace) != 0) {
        throw std::runtime_error(style.name + ": cannot read the font " + style.fontFile);
    }
    // Declared after library so that it is destroyed first; closing the library would already have
    // freed the face.
    const Face face(rawFace);
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(style.pixelSize)) != 0) {
        throw std::runtime_error(style.name + ": the font has no size " +
                                 std::to_string(style.pixelSize));
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    const int base = static_cast<int>((metrics.ascender + 32) >> 6);
    const int lineHeight = static_cast<int>((metrics.height + 32) >> 6);
    // Four percent of the size, but at least one pixel: size 40 gives 2, and size 12 rounds to 0
    // and is raised to 1.
    const int shadowDrop = std::max(1, static_cast<int>(std::lround(style.pixelSize * 0.04)));

    std::vector<GlyphPicture> glyphs;
    std::vector<Extent> sizes;
    for (const char32_t code : characterSet()) {
        glyphs.push_back(renderGlyph(face.get(), code, base, shadowDrop, style.name));
        // Glyphs without ink are passed on too, so that packing.places keeps the same indices as
        // glyphs.
        sizes.push_back({glyphs.back().width, glyphs.back().height});
    }
    const Packing packing = packRects(sizes, 64, 1);
    Canvas page(packing.width, packing.height);
    // Cairo must finish pending drawing before its pixels are touched directly, and must be told
    // afterwards with cairo_surface_mark_dirty.
    cairo_surface_flush(page.surface());
    unsigned char* data = cairo_image_surface_get_data(page.surface());
    const int stride = cairo_image_surface_get_stride(page.surface());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphPicture& g = glyphs[i];
        const PackedRect& at = packing.places[i];
        for (int y = 0; y < g.height; ++y) {
            // The stride counts bytes and at.x counts pixels, so the cast comes between the two
            // additions.
            auto* row = reinterpret_cast<std::uint32_t*>(data + (at.y + y) * stride) + at.x;
            for (int x = 0; x < g.width; ++x) {
                const std::size_t k = static_cast<std::size_t>(y * g.width + x);
                // Premultiplied white over a black shadow.
                const float a = g.glyph[k];
                // The shadow only shows where the glyph leaves room. Full shadow alone gives alpha
                // 115 and colour 0; half glyph coverage over full shadow gives alpha 185 and
                // colour 128. The colour never exceeds the alpha, as premultiplied pixels require.
                const float alpha = a + shadowAlpha * g.shadow[k] * (1.0f - a);
                const std::uint32_t c = byte(a);
                row[x] = (std::uint32_t{byte(alpha)} << 24) | (c << 16) | (c << 8) | c;
            }
        }
    }
    cairo_surface_mark_dirty(page.surface());

    // Read from the file name and used only for the label in the info line; it does not change the
    // rendering.
    const bool bold = style.fontFile.find("Bold") != std::string::npos;
    std::string fnt = "info face=\"" + std::string(face->family_name) +
                      "\" size=" + std::to_string(style.pixelSize) + " bold=" + (bold ? "1" : "0") +
                      " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                      "padding=0,0,0,0 spacing=1,1 outline=0\n";
    fnt += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
           " scaleW=" + std::to_string(packing.width) +
           " scaleH=" + std::to_string(packing.height) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + style.name + ".png\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphPicture& g = glyphs[i];
        // A glyph without ink has nothing on the page, so it gets a default rectangle instead of
        // the packer's place.
        const PackedRect at = g.width == 0 ? PackedRect{} : packing.places[i];
        fnt += "char id=" + std::to_string(static_cast<std::uint32_t>(g.code)) +
               " x=" + std::to_string(at.x) + " y=" + std::to_string(at.y) +
               " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
               " xoffset=" + std::to_string(g.xOffset) + " yoffset=" + std::to_string(g.yOffset) +
               " xadvance=" + std::to_string(g.xAdvance) + " page=0 chnl=15\n";
    }
    // Collected apart from fnt because the count has to be written before the pairs.
    std::string kernings;
    int kerningCount = 0;
    if (FT_HAS_KERNING(face.get())) {
        for (const GlyphPicture& a : glyphs) {
            for (const GlyphPicture& b : glyphs) {
                FT_Vector delta{};
                // Every ordered pair is asked for, 96 * 96 in all. The amount is in 64ths of a
                // pixel, and pairs that come to zero whole pixels are left out.
                if (FT_Get_Kerning(face.get(), a.index, b.index, FT_KERNING_DEFAULT, &delta) == 0 &&
                    (delta.x >> 6) != 0) {
                    kernings +=
                        "kerning first=" + std::to_string(static_cast<std::uint32_t>(a.code)) +
                        " second=" + std::to_string(static_cast<std::uint32_t>(b.code)) +
                        " amount=" + std::to_string(delta.x >> 6) + "\n";
                    ++kerningCount;
                }
            }
        }
    }
    fnt += "kernings count=" + std::to_string(kerningCount) + "\n" + kernings;
    return {std::move(fnt), page.png()};
}

} // namespace artgen
