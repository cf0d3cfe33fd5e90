// The natives of the host activity class (org.krodwell.host.GameActivity): the two back-key
// entries and the folders the host gives for the game's files and resources. The host calls them
// on the engine's thread, so they use the application directly.
#include <filesystem>
#include <jni.h>
#include <optional>
#include <string>

#include "app/GameApp.hpp"
#include "app/Utf16.hpp"
#include "engine/core/Log.hpp"

namespace {

// A folder path from the host; only an absolute one is taken, anything else is logged and left.
std::optional<std::filesystem::path> absoluteFolder(JNIEnv* env, jstring folder, const char* what) {
    if (folder == nullptr) {
        return std::nullopt;
    }
    const jchar* chars = env->GetStringChars(folder, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        engine::logFormat(engine::LogPriority::Error, "main", "%s not readable", what);
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(env->GetStringLength(folder));
    const std::string path = app::utf16ToUtf8({reinterpret_cast<const char16_t*>(chars), length});
    env->ReleaseStringChars(folder, chars);
    if (path.empty() || path.find('\0') != std::string::npos ||
        !std::filesystem::path(path).is_absolute()) {
        engine::logFormat(engine::LogPriority::Error, "main", "%s ignored: not an absolute path",
                          what);
        return std::nullopt;
    }
    return std::filesystem::path(path);
}

} // namespace

extern "C" {

// "1" while the game screen takes the back key, "0" when the host should handle it itself.
JNIEXPORT jstring JNICALL Java_org_krodwell_host_GameActivity_pressBackSimulate(JNIEnv* env,
                                                                                jclass) {
    GameApp* game = GameApp::instance();
    bool takesBack = false;
    if (game != nullptr) {
        game->sceneRunner().hostCall([&] { takesBack = game->screenState == 2; });
    }
    return env->NewStringUTF(takesBack ? "1" : "0");
}

JNIEXPORT void JNICALL Java_org_krodwell_host_GameActivity_pressBack(JNIEnv*, jclass) {
    GameApp* game = GameApp::instance();
    if (game != nullptr) {
        game->sceneRunner().hostCall([game] {
            if (game->screenState == 2) {
                game->pressBack();
            }
        });
    }
}

// The settings file goes in this folder, as an Android activity gives its files folder.
JNIEXPORT void JNICALL Java_org_krodwell_host_GameActivity_setDataFolder(JNIEnv* env, jclass,
                                                                         jstring folder) {
    GameApp* game = GameApp::instance();
    if (game == nullptr) {
        return;
    }
    if (const auto where = absoluteFolder(env, folder, "data folder")) {
        game->setSettingsPath(*where / "settings.txt");
    }
}

// The root of the game's pictures, sheets and fonts (a phone reads them from its package).
JNIEXPORT void JNICALL Java_org_krodwell_host_GameActivity_setResourceFolder(JNIEnv* env, jclass,
                                                                             jstring folder) {
    GameApp* game = GameApp::instance();
    if (game == nullptr) {
        return;
    }
    if (const auto where = absoluteFolder(env, folder, "resource folder")) {
        game->fileLookup().setResourceRoot(*where);
    }
}

} // extern "C"
