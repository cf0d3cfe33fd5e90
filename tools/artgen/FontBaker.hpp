// Bitmap fonts in the BMFont text format, rendered with FreeType: white glyphs with a soft
// shadow below them, packed on one page, with the font's kerning pairs.
#pragma once

#include <string>

namespace artgen {

struct FontStyle {
    std::string name;     // file name without extension, e.g. "fnt_white_40"
    std::string fontFile; // TrueType file
    int pixelSize = 0;    // em size in pixels
};

struct FontFiles {
    std::string fnt; // the text, naming its page "<name>.png" beside it
    std::string png;
};

// Printable ASCII, the division and the multiplication sign. Throws when the font file cannot be
// read or lacks one of the characters.
[[nodiscard]] FontFiles bakeFont(const FontStyle& style);

} // namespace artgen
