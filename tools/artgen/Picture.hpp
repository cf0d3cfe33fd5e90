// A named picture: a sprite frame for a sheet, or a picture file of its own.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Canvas.hpp"

namespace artgen {

struct NamedPicture {
    std::string name;
    Canvas canvas;
};

using PictureList = std::vector<NamedPicture>;

} // namespace artgen
