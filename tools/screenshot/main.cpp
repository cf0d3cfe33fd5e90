// krodwell-screenshot: draws a named scene at a virtual time offscreen (EGL surfaceless on Mesa)
// and saves the frame as a PNG file.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "engine/core/StandardOutput.hpp"
#include "tools/screenshot/Screenshot.hpp"
#include "tools/screenshot/ShotScenes.hpp"
#include "tools/support/Arguments.hpp"

namespace {

// Turns the command line into one PNG file. A table of option rules fills local variables, --help
// and --list are answered first and need nothing else, and then the output name and the scene name
// are checked before any drawing starts. The frame is drawn at its full size, shrunk if asked, and
// written out. A refused command line goes through the usage error, while a failed drawing or save
// prints one line on the error stream and exits with 1.
constexpr const char* kProgram = "krodwell-screenshot";
constexpr const char* kUsage =
    "usage: krodwell-screenshot --out FILE.png [--scene NAME] [--time SECONDS] [--size WxH]\n"
    "                           [--resources DIR] [--shrink N]\n"
    "       krodwell-screenshot --list\n"
    "  --scene NAME     the scene to show (default demo; --list names them)\n"
    "  --time SECONDS   virtual time since the scene started, 0 to 3600 (default 0)\n"
    "  --size WxH       frame size in pixels, each from 16 to 4096 (default 320x480)\n"
    "  --resources DIR  resource root for scenes that read the game's art\n"
    "  --shrink N       save the frame N times smaller on each side, 1 to 8 (default 1)\n";

} // namespace

int main(int argc, char** argv) {
    screenshot::ShotOptions options;
    std::string out;
    int shrinkBy = 1;
    bool help = false;
    bool list = false;
    const std::vector<tools::Option> rules = {
        {"--help", [&help] { help = true; }},
        {"-h", [&help] { help = true; }},
        {"--list", [&list] { list = true; }},
        {"--scene",
         [&](const std::string& value) -> std::optional<std::string> {
             options.scene = value; // named in full below when there is no such scene
             return std::nullopt;
         }},
        {"--time",
         [&](const std::string& value) -> std::optional<std::string> {
             const auto seconds = tools::decimalValue(value, 0.0, 3600.0);
             if (!seconds) {
                 return "seconds from 0 to 3600";
             }
             options.time = *seconds;
             return std::nullopt;
         }},
        {"--size",
         [&](const std::string& value) -> std::optional<std::string> {
             const auto size = tools::sizeValue(value, 16, 4096);
             if (!size) {
                 return "WxH, each from 16 to 4096";
             }
             std::tie(options.width, options.height) = *size;
             return std::nullopt;
         }},
        {"--resources",
         [&](const std::string& value) -> std::optional<std::string> {
             std::error_code error;
             if (value.empty() || !std::filesystem::is_directory(value, error)) {
                 return "a folder that exists";
             }
             options.resources = value;
             return std::nullopt;
         }},
        {"--shrink",
         [&](const std::string& value) -> std::optional<std::string> {
             const auto by = tools::wholeValue(value, 1, 8);
             if (!by) {
                 return "a whole number from 1 to 8";
             }
             shrinkBy = static_cast<int>(*by);
             return std::nullopt;
         }},
        {"--out",
         [&](const std::string& value) -> std::optional<std::string> {
             if (value.empty()) {
                 return "a file name";
             }
             out = value;
             return std::nullopt;
         }},
    };
    if (const engine::Status read = tools::readArguments(tools::argumentList(argc, argv), rules);
        !read) {
        return tools::usageError(kProgram, read.error(), kUsage);
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (list) {
        engine::CheckedOutput listed;
        for (const screenshot::ShotScene& scene : screenshot::shotScenes()) {
            (void)listed.put(std::string(scene.name) + "\t" + std::string(scene.summary) + "\n");
        }
        if (const std::string failed = listed.finish(); !failed.empty()) {
            std::fprintf(stderr, "%s: %s\n", kProgram, failed.c_str());
            return 1;
        }
        return 0;
    }
    if (out.empty()) {
        return tools::usageError(kProgram, "--out is missing", kUsage);
    }
    if (screenshot::findShotScene(options.scene) == nullptr) {
        return tools::usageError(
            kProgram, "no scene called \"" + options.scene + "\" (--list names them)", kUsage);
    }

    const auto image = screenshot::takeShot(options);
    if (!image) {
        std::fprintf(stderr, "krodwell-screenshot: %s\n", image.error().c_str());
        return 1;
    }
    if (const engine::Status saved = offscreen::writePng(out, screenshot::shrink(*image, shrinkBy));
        !saved) {
        std::fprintf(stderr, "krodwell-screenshot: %s\n", saved.error().c_str());
        return 1;
    }
    return 0;
}
