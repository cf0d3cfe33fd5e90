// krodwell-artgen: draws the game's resource tree (sprite sheets, screen pictures, bitmap
// fonts) into a folder.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/AppIcon.hpp"
#include "tools/artgen/ResourceTree.hpp"
#include "tools/artgen/WebIcon.hpp"
#include "tools/support/Arguments.hpp"

namespace {

std::string usage() {
    return "usage: krodwell-artgen [--fonts DIR] OUTDIR\n"
           "       krodwell-artgen --icons OUTDIR\n"
           "       krodwell-artgen --theme-icons OUTDIR\n"
           "  writes the sheets, pictures and fonts of every screen tier to OUTDIR;\n"
           "  DejaVu Sans and DejaVu Sans Bold are read from DIR (default " +
           artgen::defaultFontDir.string() +
           ");\n"
           "  --icons writes the web page's home-screen icons (icon-192.png, icon-512.png)\n"
           "  --theme-icons writes the desktop icon into OUTDIR/hicolor/ at 16 to 512 pixels\n"
           "  and as SVG (hicolor/scalable/apps/krodwell.svg)\n";
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path fontDir = artgen::defaultFontDir;
    bool help = false;
    bool icons = false;
    bool themeIcons = false;
    const std::vector<tools::Option> rules = {
        {"--help", [&help] { help = true; }},
        {"-h", [&help] { help = true; }},
        {"--icons", [&icons] { icons = true; }},
        {"--theme-icons", [&themeIcons] { themeIcons = true; }},
        {"--fonts",
         [&fontDir](const std::string& value) -> std::optional<std::string> {
             if (value.empty()) {
                 return "a folder name";
             }
             fontDir = value;
             return std::nullopt;
         }},
    };
    std::vector<std::string> words;
    if (const engine::Status read =
            tools::readArguments(tools::argumentList(argc, argv), rules, &words, 1);
        !read) {
        return tools::usageError("krodwell-artgen", read.error(), usage());
    }
    if (help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (words.empty() || words.front().empty()) {
        return tools::usageError("krodwell-artgen", "OUTDIR is missing", usage());
    }
    const std::string& outDir = words.front();
    int status = 0;
    try {
        if (icons || themeIcons) {
            if (icons) {
                artgen::writeWebIcons(outDir);
            }
            if (themeIcons) {
                artgen::writeThemeIcons(outDir);
            }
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
