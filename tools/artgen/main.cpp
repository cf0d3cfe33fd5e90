// krodwell-artgen: draws the game's resource tree (sprite sheets, screen pictures, bitmap
// fonts) into a folder.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "tools/artgen/AppIcon.hpp"
#include "tools/artgen/ResourceTree.hpp"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: krodwell-artgen [--fonts DIR] OUTDIR\n"
                 "       krodwell-artgen --icons OUTDIR\n"
                 "  writes the sheets, pictures and fonts of every screen tier to OUTDIR;\n"
                 "  DejaVu Sans and DejaVu Sans Bold are read from DIR (default %s);\n"
                 "  --icons writes the web page's home-screen icons (icon-192.png, icon-512.png)\n",
                 artgen::defaultFontDir.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::filesystem::path fontDir = artgen::defaultFontDir;
    bool icons = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--icons") {
            icons = true;
        } else if (arg == "--fonts" && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (arg.empty() || arg.front() == '-' || !outDir.empty()) {
            return usage();
        } else {
            outDir = arg;
        }
    }
    if (outDir.empty()) {
        return usage();
    }
    int status = 0;
    try {
        if (icons) {
            artgen::writeAppIcons(outDir);
            cairo_debug_reset_static_data();
            return 0;
        }
        const artgen::TreeSummary summary = artgen::writeResourceTree(outDir, fontDir);
        std::printf("krodwell-artgen: %zu files, %ju bytes in %s\n", summary.files.size(),
                    summary.bytes, outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "krodwell-artgen: %s\n", e.what());
        status = 1;
    }
    cairo_debug_reset_static_data();
    return status;
}
