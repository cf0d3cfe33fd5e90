// The desktop library's natives of the host activity class: the game's window and its loop. The
// engine runs on the Java thread that calls runWindow, so nothing else attaches to the JVM; the
// back key goes to the host's onBackKey on that same thread, as a phone's activity receives it.
//
// Every frame's input (the window's touches, keys made into touches, the back key, a script's
// touches) goes to the game through one drive::GameRun, which keeps it for the replay written
// into the data folder at each game over and at the end.
#include <jni.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameApp.hpp"
#include "app/Utf16.hpp"
#include "drive/GameRun.hpp"
#include "drive/KeyTouches.hpp"
#include "drive/Replay.hpp"
#include "drive/ScriptedPlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/drawing/gles/FrameImage.hpp"
#include "engine/drawing/gles/GlesBackend.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "host/native/HostOptions.hpp"
#include "host/native/WindowFit.hpp"
#include "platform/desktop/Display.hpp"
#include "platform/desktop/FrameLoop.hpp"
#include "platform/desktop/Window.hpp"

namespace {

constexpr std::string_view logTag = "desktop";
// The replay of the last run, beside the settings file.
constexpr const char* kReplayFile = "last-run.replay";
// SDL's key codes are the characters for these; the keypad's Enter is a scan code with a flag.
constexpr std::int32_t escapeKey = 0x1b;
constexpr std::int32_t backspaceKey = 0x08;
constexpr std::int32_t returnKey = 0x0d;
constexpr std::int32_t keypadEnterKey = 0x40000058;
constexpr double kFastStep = 1.0 / 60.0;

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

std::optional<drive::GameKey> gameKey(std::int32_t code) {
    switch (code) {
    case '1':
        return drive::GameKey::Answer1;
    case '2':
        return drive::GameKey::Answer2;
    case '3':
        return drive::GameKey::Answer3;
    case '4':
        return drive::GameKey::Answer4;
    case returnKey:
    case keypadEnterKey:
    case ' ':
        return drive::GameKey::Confirm;
    default:
        return std::nullopt;
    }
}

std::vector<std::string> javaStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (array == nullptr) {
        return out;
    }
    const jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        std::string value;
        if (text != nullptr) {
            const jchar* chars = env->GetStringChars(text, nullptr);
            if (chars != nullptr) {
                const auto length = static_cast<std::size_t>(env->GetStringLength(text));
                value = app::utf16ToUtf8({reinterpret_cast<const char16_t*>(chars), length});
                env->ReleaseStringChars(text, chars);
            }
            env->DeleteLocalRef(text);
        }
        out.push_back(std::move(value));
    }
    return out;
}

void saveReplay(const drive::GameRun& run, const std::filesystem::path& file) {
    if (file.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (const engine::Status saved = drive::writeReplayFile(file, run.replay()); !saved) {
        engine::logWrite(engine::LogPriority::Error, logTag, saved.error());
    }
}

} // namespace

extern "C" JNIEXPORT jint JNICALL
Java_org_krodwell_host_GameActivity_runWindow(JNIEnv* env, jclass activity, jint width, jint height,
                                              jboolean fitToScreen, jobjectArray arguments) {
    GameApp* game = GameApp::instance();
    if (game == nullptr) {
        engine::logWrite(engine::LogPriority::Error, logTag,
                         "no game: load the game library before the desktop library");
        return 1;
    }
    const auto options = host::parseHostOptions(javaStrings(env, arguments));
    if (!options) {
        std::fprintf(stderr, "krodwell: %s\n", options.error().c_str());
        return 2;
    }
    desktop::WindowOptions windowOptions;
    windowOptions.title = "Krodwell";
    engine::Size size{static_cast<float>(width), static_cast<float>(height)};
    if (fitToScreen == JNI_TRUE) {
        size = host::fitWithin(size, desktop::usableDisplaySize());
    }
    windowOptions.width = static_cast<int>(size.width);
    windowOptions.height = static_cast<int>(size.height);
    windowOptions.attributes = game->glContextAttributes();
    windowOptions.resizable = false; // a phone's screen keeps its size, and so does the tier
    // Without a display say so, rather than run in a window nobody sees (SDL_VIDEODRIVER can
    // still ask for the offscreen driver by name).
    windowOptions.needDisplay = true;
    engine::Result<std::unique_ptr<desktop::Window>> opened = desktop::Window::open(windowOptions);
    if (!opened) {
        std::fprintf(stderr,
                     "krodwell: %s; run it under a virtual display (xvfb-run -a ./play.sh), or "
                     "play headless with build/game/tools/sim/krodwell-sim --help\n",
                     opened.error().c_str());
        return 1;
    }
    desktop::Window& window = *opened.value();

    desktop::FrameLoop loop(window, *game);
    const std::optional<std::int64_t> seed = options->seed;
    drive::GameRun run(
        *game, [seed] { return seed ? *seed : static_cast<std::int64_t>(std::time(nullptr)); });
    run.gameTakesBack = [env, activity] { return hostTakesBack(env, activity); };
    run.setKeepEvents(false); // listeners print them; the frames are kept for the replay
    if (options->events) {
        run.addListener([](const drive::Event& event) {
            std::fputs((drive::toJsonLine(event) + "\n").c_str(), stdout);
            std::fflush(stdout);
        });
    }
    const std::filesystem::path replayFile = game->settingsPath().empty()
                                                 ? std::filesystem::path()
                                                 : game->settingsPath().parent_path() / kReplayFile;
    run.addListener([&run, &replayFile](const drive::Event& event) {
        if (event.kind == drive::Event::Kind::GameOver) {
            saveReplay(run, replayFile);
        }
    });
    std::optional<drive::ScriptedPlayer> player;
    if (options->autoplay) {
        player.emplace(run, *options->autoplay);
    }

    drive::KeyTouches keys;
    drive::FrameInput pending;
    bool firstFrame = true;
    loop.setTouchHandler([&pending](const desktop::TouchEvent& touch) {
        pending.touches.push_back({touch.phase, touch.id, touch.point});
    });
    loop.setKeyHandler([&](const desktop::KeyEvent& key) {
        // Auto-repeat never arrives here; only a press counts.
        if (!key.down) {
            return;
        }
        if (key.code == escapeKey || key.code == backspaceKey) {
            pending.back = true;
        } else if (const auto pressed = gameKey(key.code)) {
            keys.press(*pressed);
        }
    });
    loop.setTickHandler([&](double dt) {
        drive::FrameInput input = std::move(pending);
        pending = {};
        input.dt = dt;
        keys.addTouches(run.runner(), input.touches);
        if (player) {
            const drive::FrameInput scripted = player->nextFrame();
            input.touches.insert(input.touches.end(), scripted.touches.begin(),
                                 scripted.touches.end());
            input.back = input.back || scripted.back;
        }
        run.frame(input);
        if (firstFrame) {
            firstFrame = false;
            engine::logWrite(engine::LogPriority::Debug, logTag, "first frame drawn");
        }
        if (run.finished() || (player && player->atRest())) {
            loop.quit();
        }
    });
    if (options->fast) {
        loop.setFixedStep(kFastStep);
    }
    if (!run.launch()) {
        engine::logWrite(engine::LogPriority::Error, logTag, "the game did not launch");
        game->sceneRunner().end();
        return 1;
    }
    loop.run();
    run.finish();
    saveReplay(run, replayFile);

    int status = 0;
    if (!options->screenshot.empty()) {
        // The last frame's buffer went with its swap: draw the same moment again.
        window.makeCurrent();
        loop.backend().invalidate();
        (void)game->sceneRunner().redraw();
        const engine::Size pixels = window.drawableSize();
        const engine::gles::FrameImage image = engine::gles::readFramebuffer(
            static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        if (const engine::Status saved = engine::gles::writePng(options->screenshot, image);
            !saved) {
            std::fprintf(stderr, "krodwell: %s\n", saved.error().c_str());
            status = 1;
        }
    }
    // Every write of the store is already on disk; the scenes go while everything lives.
    game->sceneRunner().end();
    return status;
}
