// Left-to-right substitution without rescanning what was inserted.
#include "puzzle/ReplaceAll.hpp"

namespace puzzle {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty pattern would match at every position, forever.
    if (from.empty()) {
        return text;
    }
    std::string::size_type pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

} // namespace puzzle
