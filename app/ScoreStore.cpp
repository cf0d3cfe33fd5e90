// The best score written with the game's own store.
#include "app/ScoreStore.hpp"

#include "app/BuildSettings.hpp"
#include "engine/resources/SettingsStore.hpp"

namespace app {

engine::Status storeBestScore(const std::filesystem::path& settingsFile, std::string_view score) {
    engine::SettingsStore store(settingsFile);
    if (const engine::Status& read = store.readStatus(); !read) {
        return read;
    }
    return store.setStrings({{kScoreKey, score}, {kScoreDigestKey, scoreDigest(score)}});
}

} // namespace app
