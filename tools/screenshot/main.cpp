// krodwell-screenshot: draws a named scene at a virtual time offscreen (EGL surfaceless on Mesa)
// and saves the frame as a PNG file.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/screenshot/Screenshot.hpp"
#include "tools/screenshot/ShotScenes.hpp"
#include "tools/support/SizeArgument.hpp"

namespace {

constexpr const char* kUsage =
    "usage: krodwell-screenshot --out FILE.png [--scene NAME] [--time SECONDS] [--size WxH]\n"
    "                           [--resources DIR] [--shrink N]\n"
    "       krodwell-screenshot --list\n"
    "  --scene NAME     the scene to show (default demo; --list names them)\n"
    "  --time SECONDS   virtual time since the scene started, 0 to 3600 (default 0)\n"
    "  --size WxH       frame size in pixels, each from 16 to 4096 (default 320x480)\n"
    "  --resources DIR  resource root for scenes that read the game's art\n"
    "  --shrink N       save the frame N times smaller on each side, 1 to 8 (default 1)\n";

bool parseTime(const char* text, double& seconds) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value) || value < 0.0 ||
        value > 3600.0) {
        return false;
    }
    seconds = value;
    return true;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "krodwell-screenshot: %s\n%s", message.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    screenshot::ShotOptions options;
    std::string out;
    int shrinkBy = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--list") {
            for (const screenshot::ShotScene& scene : screenshot::shotScenes()) {
                std::printf("%.*s\t%.*s\n", static_cast<int>(scene.name.size()), scene.name.data(),
                            static_cast<int>(scene.summary.size()), scene.summary.data());
            }
            return 0;
        }
        if (i + 1 >= argc) {
            return usageError(std::string(arg) + " needs a value");
        }
        const char* value = argv[++i];
        if (arg == "--scene") {
            options.scene = value;
        } else if (arg == "--time") {
            if (!parseTime(value, options.time)) {
                return usageError("--time wants seconds from 0 to 3600, not \"" +
                                  std::string(value) + "\"");
            }
        } else if (arg == "--size") {
            if (!tools::parseSizeArgument(value, 16, 4096, options.width, options.height)) {
                return usageError("--size wants WxH, each from 16 to 4096, not \"" +
                                  std::string(value) + "\"");
            }
        } else if (arg == "--resources") {
            options.resources = value;
        } else if (arg == "--shrink") {
            const std::string_view text = value;
            if (text.size() != 1 || text[0] < '1' || text[0] > '8') {
                return usageError("--shrink wants a whole number from 1 to 8, not \"" +
                                  std::string(value) + "\"");
            }
            shrinkBy = text[0] - '0';
        } else if (arg == "--out") {
            out = value;
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    if (out.empty()) {
        return usageError("--out is missing");
    }
    if (screenshot::findShotScene(options.scene) == nullptr) {
        return usageError("no scene called \"" + options.scene + "\" (--list names them)");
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
