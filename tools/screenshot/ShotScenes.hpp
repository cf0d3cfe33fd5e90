// The scenes the screenshot tool can show, by name. Each entry launches an application at the
// asked frame size and brings it to its scene; the tool then runs the virtual clock and draws.
// The game's screens join the table in ShotScenes.cpp.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/runner/Application.hpp"

namespace screenshot {

struct ShotRequest {
    engine::Size frame;              // pixels
    std::filesystem::path resources; // the resource root; empty for the build's default
};

// A launched application showing its scene, with whatever it needs kept alive beside it.
class Shot {
public:
    virtual ~Shot() = default;
    [[nodiscard]] virtual engine::Application& app() = 0;
};

using ShotFactory =
    std::function<engine::Result<std::unique_ptr<Shot>>(const ShotRequest& request)>;

struct ShotScene {
    std::string_view name;
    std::string_view summary;
    ShotFactory make;
};

[[nodiscard]] const std::vector<ShotScene>& shotScenes();
// Null for a name not in the table.
[[nodiscard]] const ShotScene* findShotScene(std::string_view name);

// Gives the application a view of the frame size (as the platform would) and launches it.
[[nodiscard]] engine::Status launch(engine::Application& app, engine::Size frame);

} // namespace screenshot
