// The desktop library's natives of the host activity class: the game's window and its loop. The
// engine runs on the Java thread that calls runWindow, so nothing else attaches to the JVM; the
// back key goes to the host's onBackKey on that same thread, as a phone's activity receives it.
#include <jni.h>
#include <memory>

#include "app/GameApp.hpp"
#include "engine/core/Log.hpp"
#include "host/native/WindowFit.hpp"
#include "platform/desktop/Display.hpp"
#include "platform/desktop/FrameLoop.hpp"
#include "platform/desktop/Window.hpp"

namespace {

constexpr std::string_view logTag = "desktop";
// SDL's key codes are the characters for these two.
constexpr std::int32_t escapeKey = 0x1b;
constexpr std::int32_t backspaceKey = 0x08;

// Asks the host what to do with the back key: true while the game took it.
bool hostTakesBack(JNIEnv* env, jclass activity) {
    jmethodID onBackKey = env->GetStaticMethodID(activity, "onBackKey", "()Z");
    if (onBackKey == nullptr) {
        env->ExceptionClear();
        engine::logWrite(engine::LogPriority::Error, logTag, "the host has no onBackKey()");
        return false;
    }
    const bool taken = env->CallStaticBooleanMethod(activity, onBackKey) == JNI_TRUE;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::logWrite(engine::LogPriority::Error, logTag, "the host's onBackKey() threw");
        return false;
    }
    return taken;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL Java_org_krodwell_host_GameActivity_runWindow(
    JNIEnv* env, jclass activity, jint width, jint height, jboolean fitToScreen) {
    GameApp* game = GameApp::instance();
    if (game == nullptr) {
        engine::logWrite(engine::LogPriority::Error, logTag,
                         "no game: load the game library before the desktop library");
        return 1;
    }
    desktop::WindowOptions options;
    options.title = "Krodwell";
    engine::Size size{static_cast<float>(width), static_cast<float>(height)};
    if (fitToScreen == JNI_TRUE) {
        size = host::fitWithin(size, desktop::usableDisplaySize());
    }
    options.width = static_cast<int>(size.width);
    options.height = static_cast<int>(size.height);
    options.attributes = game->glContextAttributes();
    options.resizable = false; // a phone's screen keeps its size, and so does the tier
    // Without a display say so, rather than run in a window nobody sees (SDL_VIDEODRIVER can
    // still ask for the offscreen driver by name).
    options.needDisplay = true;
    engine::Result<std::unique_ptr<desktop::Window>> window = desktop::Window::open(options);
    if (!window) {
        engine::logFormat(engine::LogPriority::Error, logTag,
                          "%s (without a display: xvfb-run -a ./play.sh)", window.error().c_str());
        return 1;
    }

    desktop::FrameLoop loop(*window.value(), *game);
    loop.setKeyHandler([&](const desktop::KeyEvent& key) {
        // Auto-repeat never arrives here; only a press is a back key.
        if (key.down && (key.code == escapeKey || key.code == backspaceKey) &&
            !hostTakesBack(env, activity)) {
            loop.quit(); // as an activity finishes on back
        }
    });
    if (game->run() != 0) {
        engine::logWrite(engine::LogPriority::Error, logTag, "the game did not launch");
        game->sceneRunner().end();
        return 1;
    }
    loop.run();
    // Every write of the store is already on disk; the scenes go while everything lives.
    game->sceneRunner().end();
    return 0;
}
