// The whole resource tree of the game: for each art family its folder with the two sprite
// sheets and the three screen pictures, and the shared bitmap fonts in "fonts" at the root,
// which every family finds there after its own folder.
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
