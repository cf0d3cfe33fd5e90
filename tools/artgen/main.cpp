// krodwell-artgen: draws the game's resource tree (sprite sheets, screen pictures, bitmap
// fonts) into a folder.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Arguments.hpp"
#include "tools/artgen/AppIcon.hpp"
#include "tools/artgen/ResourceTree.hpp"
#include "tools/artgen/WebIcon.hpp"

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
           "  and as SVG (hicolor/scalable/apps/krodwell.svg)\n"
           "  --help, this text; --version, the version\n";
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path fontDir = artgen::defaultFontDir;
    bool icons = false;
    bool themeIcons = false;
    const std::vector<engine::cli::Option> rules = {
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
    if (const auto exit = engine::cli::answered(
            engine::cli::readArguments(engine::cli::argumentList(argc, argv), rules, &words, 1),
            "krodwell-artgen", usage())) {
        return *exit;
    }
    if (words.empty() || words.front().empty()) {
        return engine::cli::usageError("krodwell-artgen", "OUTDIR is missing", usage());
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
