// The demo's application: a worm crawling across the screen, a button that counts presses, and
// a cross-fade to a second scene, each reported as one JSON line on standard output.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/StandardOutput.hpp"
#include "engine/runner/Application.hpp"

namespace demo {

class DemoApp final : public engine::Application {
public:
    // Resources and settings live under `root`, which must hold the placeholder art.
    DemoApp(std::filesystem::path root, engine::CheckedOutput& out);

    bool applicationDidFinishLaunching() override;

    // One JSON object per line: the virtual time, the event name and `fields`, which is either
    // empty or a list of members such as "\"score\":1".
    void report(const std::string& event, const std::string& fields = "");

private:
    engine::CheckedOutput& out_;
};

} // namespace demo
