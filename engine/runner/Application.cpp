// The application singleton and its life cycle.
#include "engine/runner/Application.hpp"

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

Application* current = nullptr;

} // namespace

Application::Application(std::string_view name)
    : name_(name), settingsPath_(SettingsStore::defaultPath(name)) {
    if (current != nullptr) {
        logWrite(LogPriority::Fatal, "engine", "a second application object was created");
        std::abort();
    }
    current = this;
}

Application::~Application() {
    // By now the derived application is gone; a scene's exit step must not need it.
    if (runner_.hasScenes()) {
        logWrite(LogPriority::Warn, "engine",
                 "scenes still running as the application goes; end the scene runner first");
        runner_.end();
    }
    current = nullptr;
}

Application* Application::instance() {
    return current;
}

int Application::run() {
    // Launch runs on the thread that will run the engine, not always the one that built us.
    runner_.adoptThisThread();
    attributes_ = glContextAttributes();
    return applicationDidFinishLaunching() ? 0 : 1;
}

void Application::enterBackground() {
    if (settings_ && settings_->hasUnsavedChanges()) {
        (void)settings_->flush();
    }
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    applicationWillEnterForeground();
}

SettingsStore& Application::settings() {
    if (!settings_) {
        settings_ = std::make_unique<SettingsStore>(settingsPath_);
    }
    return *settings_;
}

void Application::setSettingsPath(std::filesystem::path path) {
    settings_.reset();
    settingsPath_ = std::move(path);
}

} // namespace engine
