// The whole resource tree of the game: for each art family its folder with the two sprite
// sheets, the three screen pictures and the four card pictures; at the root the shared bitmap
// fonts in "fonts", which every family finds there after its own folder, the sound effects in
// "sounds" and the desktop icons in "icons".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct TreeSummary {
    std::vector<std::filesystem::path> files; // relative to the root, in writing order
    std::uintmax_t bytes = 0;
};

// Where the DejaVu fonts are on Debian (fonts-dejavu-core).
inline const std::filesystem::path defaultFontDir = "/usr/share/fonts/truetype/dejavu";

// Writes (or overwrites) every file below root, all of them or none: they are written aside and
// moved into place once all are whole. Throws std::exception with a message saying what
// failed.
TreeSummary writeResourceTree(const std::filesystem::path& root,
                              const std::filesystem::path& fontDir = defaultFontDir);

} // namespace artgen
