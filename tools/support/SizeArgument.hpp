// Reading a size given on the command line as "WxH".
#pragma once

#include <cerrno>
#include <cstdlib>

namespace tools {

// True (with width and height set) for "WxH" with both in [least, most].
inline bool parseSizeArgument(const char* text, long least, long most, int& width, int& height) {
    char* end = nullptr;
    errno = 0;
    const long w = std::strtol(text, &end, 10);
    if (end == text || *end != 'x' || errno != 0) {
        return false;
    }
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || errno != 0 || w < least || w > most || h < least ||
        h > most) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace tools
