// Persistent string settings by key, kept in one small file. Saving replaces the file as a whole
// (write a temporary, sync, rename), so a crash leaves either the old file or the new one.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace engine {

using SettingsMap = std::map<std::string, std::string, std::less<>>;

// The file text for the values: a header line, one escaped "key=value" line each, and "end", so a
// cut-off file is recognised. Any bytes round-trip.
[[nodiscard]] std::string formatSettings(const SettingsMap& values);
[[nodiscard]] Result<SettingsMap> parseSettings(std::string_view text);

class SettingsStore {
public:
    // Reads the file. A missing file is an empty store. A file that cannot be read or parsed also
    // gives an empty store and one warning in the log; a damaged one is moved aside to
    // "<file>.corrupt" so the player's data can still be recovered.
    explicit SettingsStore(std::filesystem::path file);
    // Retries a save that failed; a failure is logged.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // <data home>/<appName>/settings.txt, the data home being $XDG_DATA_HOME when it is an
    // absolute path, else ~/.local/share.
    [[nodiscard]] static std::filesystem::path defaultPath(std::string_view appName);
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    [[nodiscard]] std::string getString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    // Changes the value and, when it differs, saves the file at once: callers expect a set to
    // last. A failed save is logged; the value stays in memory and the next save retries it.
    void setString(std::string_view key, std::string_view value);
    [[nodiscard]] bool hasUnsavedChanges() const { return unsaved_; }

    // Writes every value to the file. On failure the old file is left as it was and the values
    // stay unsaved in memory.
    Status flush();

private:
    void load();

    std::filesystem::path path_;
    SettingsMap values_;
    bool unsaved_ = false;
};

} // namespace engine
