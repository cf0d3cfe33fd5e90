// A GameApp for tests: a recording host, its own temporary settings file and resource root with
// small stand-in sheets for both sheet families, and a GL view of a chosen frame size.
#pragma once

#include <memory>
#include <string>

#include "app/GameApp.hpp"
#include "app/RecordingHost.hpp"
#include "engine/runner/GlView.hpp"
#include "tests/engine/ResourceFixtures.hpp"

namespace app::testing {

// A sheet of one 4 x 4 frame, frameName, in a 16 x 16 texture.
inline std::string oneFrameSheet(const std::string& frameName) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict><key>" +
           frameName +
           "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{4,4}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
}

// The four sheets of the two tier folders; each holds one frame named after the sheet.
inline void writeTierSheets(const engine::testing::TempFolder& folder) {
    for (const char* folderName : {"480X320_KT", "1280X720_KT"}) {
        const std::string family =
            std::string(folderName).substr(0, std::string(folderName).find('_'));
        for (const char* part : {"_1", "_2"}) {
            const std::string base = std::string(folderName) + "/" + family + part;
            folder.write(base + ".plist", oneFrameSheet(family + part + "-frame"));
            folder.write(base + ".png", engine::testing::pngHeader(16, 16));
        }
    }
}

class TestGameApp {
public:
    explicit TestGameApp(float frameWidth = 720.0f, float frameHeight = 1280.0f) {
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        game = std::make_unique<GameApp>(std::move(recording));
        game->setSettingsPath(settingsFile());
        game->fileLookup().setResourceRoot(folder.path());
        game->sceneRunner().setGlView(
            engine::GlView::create("test", engine::Size{frameWidth, frameHeight}));
    }
    ~TestGameApp() {
        game->sceneRunner().end();
        game.reset();
    }

    [[nodiscard]] std::filesystem::path settingsFile() const {
        return folder.path() / "data" / "settings.txt";
    }

    engine::testing::TempFolder folder;
    RecordingHost* host = nullptr;
    std::unique_ptr<GameApp> game;
};

} // namespace app::testing
