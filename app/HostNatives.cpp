// The natives of the host activity class (org.krodwell.host.GameActivity): the two back-key
// entries and the folder the host gives for the game's files. The host calls them on the
// engine's thread, so they use the application directly.
#include <filesystem>
#include <jni.h>
#include <string>

#include "app/GameApp.hpp"
#include "app/Utf16.hpp"
#include "engine/core/Log.hpp"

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

// The settings file goes in this folder, as an Android activity gives its files folder. Only an
// absolute path is taken; anything else keeps the default and logs why.
JNIEXPORT void JNICALL Java_org_krodwell_host_GameActivity_setDataFolder(JNIEnv* env, jclass,
                                                                         jstring folder) {
    GameApp* game = GameApp::instance();
    if (game == nullptr || folder == nullptr) {
        return;
    }
    const jchar* chars = env->GetStringChars(folder, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        engine::logWrite(engine::LogPriority::Error, "main", "data folder not readable");
        return;
    }
    const auto length = static_cast<std::size_t>(env->GetStringLength(folder));
    const std::string path = app::utf16ToUtf8({reinterpret_cast<const char16_t*>(chars), length});
    env->ReleaseStringChars(folder, chars);
    const std::filesystem::path where(path);
    if (path.empty() || !where.is_absolute() || path.find('\0') != std::string::npos) {
        engine::logWrite(engine::LogPriority::Error, "main",
                         "data folder ignored: not an absolute path");
        return;
    }
    game->setSettingsPath(where / "settings.txt");
}

} // extern "C"
