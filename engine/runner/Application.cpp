// The current application and its life cycle.
#include "engine/runner/Application.hpp"

#include <utility>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

Application* current = nullptr;

} // namespace

Application::Application(std::string_view name)
    : name_(name), settingsPath_(SettingsStore::defaultPath(name)) {
    if (current == nullptr) {
        current = this;
    } else {
        // The new runner took the thread's pool; it stays the current application's.
        current->runner_.adoptThisThread();
    }
}

Application::~Application() {
    // By now the derived application is gone; a scene's exit step must not need it.
    if (runner_.hasScenes()) {
        logWrite(LogPriority::Warn, "engine",
                 "scenes still running as the application goes; end the scene runner first");
        Application* previous = makeCurrent(this);
        runner_.end();
        (void)makeCurrent(previous == this ? nullptr : previous);
    }
    if (current == this) {
        current = nullptr;
    }
}

Application* Application::instance() {
    return current;
}

Application* Application::makeCurrent(Application* app) {
    if (app != nullptr) {
        app->runner_.adoptThisThread();
    }
    return std::exchange(current, app);
}

int Application::run() {
    // Launch runs on the thread that will run the engine, not always the one that built us.
    runner_.adoptThisThread();
    current = this;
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
