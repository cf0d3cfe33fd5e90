// The art of one screen tier, fetched from the page's own origin when the canvas's size is known
// and unpacked into the resource root before the game launches (platform/web/DataPackage).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace web {

class WebData {
public:
    // Fetches the package of a resource folder ("1280X720_KT") and unpacks it under `root`;
    // `done` runs once, with why it failed if it did (the package's name and the reason).
    void fetch(std::string_view folder, std::filesystem::path root,
               std::function<void(engine::Status)> done);

    // From the page's script when the download ends: its bytes, or why there are none.
    void fetched(std::string_view bytes, const std::string& error);

private:
    std::string name_;
    std::filesystem::path root_;
    std::function<void(engine::Status)> done_;
};

} // namespace web
