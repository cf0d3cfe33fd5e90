// The application base, reached through instance(). It owns the engine's services (scene runner,
// file lookup, sprite frames, fonts, settings) and receives the platform's life-cycle calls
// through the virtual callbacks that a game overrides. A process usually has one; when several
// live (two runs of a game side by side), the one whose run goes on is made current first.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/BitmapFont.hpp"
#include "engine/resources/FileLookup.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/runner/SceneRunner.hpp"

namespace engine {

// Bits per channel of the drawing surface the application asks for.
struct GlContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;

    friend constexpr bool operator==(const GlContextAttributes&,
                                     const GlContextAttributes&) = default;
};

class Application {
public:
    // Becomes the current application unless another one is. The name picks the default
    // settings folder.
    explicit Application(std::string_view name);
    // The rule of teardown: the host (or tool) calls sceneRunner().end() before the application
    // goes, so that scenes leave while the derived application still exists. The destructor
    // runs too late for that: it ends scenes that are left only as a fallback, with a warning.
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application; null while none is.
    [[nodiscard]] static Application* instance();
    // Makes `app` (or none) the current one and gives back the one it replaces; the calling
    // thread runs its engine from now on. An application that goes stops being current.
    static Application* makeCurrent(Application* app);

    // Asked before the drawing surface exists.
    [[nodiscard]] virtual GlContextAttributes glContextAttributes() const { return {}; }
    // The end of launching: the game sets itself up and runs its first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Launches on the calling thread, which from now on runs the engine, as the current
    // application: keeps the context attributes for the backend, then calls the launch
    // callback. Returns 0 when it reported success, 1 otherwise.
    int run();
    // Life-cycle entries for backends: going to the background first saves the settings.
    void enterBackground();
    void enterForeground();
    // What glContextAttributes() gave when run() asked; nothing before.
    [[nodiscard]] const std::optional<GlContextAttributes>& contextAttributes() const {
        return attributes_;
    }

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] SceneRunner& sceneRunner() { return runner_; }
    [[nodiscard]] const SceneRunner& sceneRunner() const { return runner_; }
    [[nodiscard]] FileLookup& fileLookup() { return files_; }
    [[nodiscard]] SpriteFrameCache& spriteFrameCache() { return frames_; }
    [[nodiscard]] FontCache& fontCache() { return fonts_; }

    // The store opens on first use, at settingsPath(). Default: SettingsStore::defaultPath(name).
    [[nodiscard]] SettingsStore& settings();
    // Saves and closes an open store; the next use opens the new file.
    void setSettingsPath(std::filesystem::path path);
    [[nodiscard]] const std::filesystem::path& settingsPath() const { return settingsPath_; }

private:
    std::string name_;
    std::optional<GlContextAttributes> attributes_;
    FileLookup files_;
    SpriteFrameCache frames_;
    FontCache fonts_;
    std::filesystem::path settingsPath_;
    std::unique_ptr<SettingsStore> settings_;
    // Last, so scenes go before the caches and the settings they may use while leaving.
    SceneRunner runner_;
};

} // namespace engine
