// Sprite sheets: frames trimmed to their visible pixels, packed into one texture with
// stb_rect_pack, and described in a property list the engine's sheet reader accepts.
#pragma once

#include <string>

#include <vector>

#include "tools/artgen/Families.hpp"
#include "tools/artgen/Picture.hpp"

namespace artgen {

struct SheetFiles {
    std::string plist;
    std::string png;
};

// The texture is the smallest power-of-two size, up to 4096 x 4096, that holds every frame;
// frames keep their full size as the source size, the trimmed part as the frame with its offset.
// Throws when the frames do not fit or two share a name.
[[nodiscard]] SheetFiles packSheet(const PictureList& frames, const std::string& textureFileName);

// The smallest power-of-two page that holds rectangles of the given sizes, 1 pixel apart and
// away from the edges; gives the top-left corner of each. Throws when they do not fit.
struct PackedRect {
    int x = 0;
    int y = 0;
};
struct Packing {
    int width = 0;
    int height = 0;
    std::vector<PackedRect> places;
};
[[nodiscard]] Packing packRects(const std::vector<Extent>& sizes, int minSide, int spacing);

} // namespace artgen
