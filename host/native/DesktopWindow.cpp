// The desktop library's natives of the host activity class: the game's window and its loop. The
// engine runs on the Java thread that calls runWindow, so nothing else attaches to the JVM; the
// back key goes to the host's onBackKey on that same thread, as a phone's activity receives it.
//
// Every frame's input (the window's touches, keys made into touches, the back key, a script's
// touches) goes to the game through one drive::GameRun, which keeps it for the replay written
// into the data folder at each game over and at the end.
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameApp.hpp"
#include "app/ScoreStore.hpp"
#include "app/Utf16.hpp"
#include "drive/BoardQueue.hpp"
#include "drive/DailyGame.hpp"
#include "drive/Extras.hpp"
#include "drive/GameHost.hpp"
#include "drive/Replay.hpp"
#include "drive/SceneBars.hpp"
#include "engine/core/Arguments.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "engine/core/StandardOutput.hpp"
#include "engine/drawing/gles/FrameImage.hpp"
#include "engine/drawing/gles/GlesBackend.hpp"
#include "engine/drawing/gles/Picture.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "engine/runner/Letterbox.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "host/native/BoardLink.hpp"
#include "host/native/DesktopServices.hpp"
#include "host/native/HostOptions.hpp"
#include "host/native/WindowFit.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/desktop/Display.hpp"
#include "platform/desktop/FrameLoop.hpp"
#include "platform/desktop/Window.hpp"
#include "server/BoardClient.hpp"

namespace {

constexpr std::string_view logTag = "desktop";
// The replay of the last run, beside the settings file.
constexpr const char* kReplayFile = "last-run.replay";
// The scores board's address in the settings (none by default).
constexpr const char* kBoardKey = "board_url";
// A kept game's replay as --watch fetches it, at most.
constexpr std::size_t kLargestWatchedReplay = 64 * 1024 * 1024;
// SDL's key codes are the characters for these; the keypad's Enter is a scan code with a flag.
constexpr std::int32_t escapeKey = 0x1b;
constexpr std::int32_t backspaceKey = 0x08;
constexpr std::int32_t returnKey = 0x0d;
constexpr std::int32_t keypadEnterKey = 0x40000058;
constexpr std::int32_t f11Key = 0x40000044;
// The window's size at the end of a run, for the next start without --window.
constexpr const char* kWindowFile = "window.txt";
// Left in the data folder by a second start that found this game running: this one raises its
// window and says so.
constexpr const char* kRaiseFile = "krodwell.raise";
// How often the running game looks for it, in frames.
constexpr int kRaiseLook = 30;
// What runWindow returns for Today's game asked for on the card or by D: the host starts the
// game again with --daily, a run of its own whose replay is that game's.
constexpr jint kTodaysGame = 3;
// The smallest window, as --window allows.
constexpr int kSmallestSide = 100;
constexpr engine::BarColours kBars = drive::kSceneBars;
constexpr double kFastStep = 1.0 / 60.0;
constexpr const char* kNoDisplayAdvice =
    "run it under a virtual display (xvfb-run -a ./play.sh), or play headless with "
    "build/game/tools/sim/krodwell-sim --help";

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

// SDL's key codes: characters for printable keys, scan codes with a flag for the others.
constexpr std::int32_t keypadMinusKey = 0x40000056;
constexpr std::int32_t keypadOneKey = 0x40000059; // to 9 in order; the pad's 0 follows its 9
constexpr std::int32_t keypadZeroKey = 0x40000062;
constexpr std::int32_t f1Key = 0x4000003a;

drive::HostKey hostKey(std::int32_t code) {
    using Kind = drive::HostKey::Kind;
    if (code >= '0' && code <= '9') {
        return {Kind::Digit, code - '0'};
    }
    if (code >= keypadOneKey && code < keypadOneKey + 9) {
        return {Kind::Digit, code - keypadOneKey + 1};
    }
    switch (code) {
    case keypadZeroKey:
        return {Kind::Digit, 0};
    case '-':
    case keypadMinusKey:
        return {Kind::Minus};
    case returnKey:
    case keypadEnterKey:
    case ' ':
        return {Kind::Enter};
    case backspaceKey:
        return {Kind::Backspace};
    case escapeKey:
        return {Kind::Escape};
    case 'p':
        return {Kind::Pause};
    case 'h':
    case f1Key:
        return {Kind::Help};
    case 'm':
        return {Kind::Mute};
    case 'd':
        return {Kind::Today};
    default:
        return {Kind::Other};
    }
}

std::string javaString(JNIEnv* env, jstring text) {
    std::string value;
    if (text != nullptr) {
        const jchar* chars = env->GetStringChars(text, nullptr);
        if (chars != nullptr) {
            const auto length = static_cast<std::size_t>(env->GetStringLength(text));
            value = app::utf16ToUtf8({reinterpret_cast<const char16_t*>(chars), length});
            env->ReleaseStringChars(text, chars);
        }
    }
    return value;
}

std::vector<std::string> javaStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (array == nullptr) {
        return out;
    }
    const jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(javaString(env, text));
        if (text != nullptr) {
            env->DeleteLocalRef(text);
        }
    }
    return out;
}

// The size kept from the last run, in screen points, when there is a sound one. A file that
// cannot be read (a link loop, no permission, no regular file) is told once, by the store, and
// `readable` turns false, so that nothing is written over it at the close.
std::optional<engine::Size> keptWindowSize(const std::filesystem::path& file, bool& readable) {
    readable = !file.empty();
    if (file.empty()) {
        return std::nullopt;
    }
    const engine::SettingsStore store(file); // quiet when there is none yet
    readable = store.readStatus().ok();
    const auto side = [&store](const char* key) {
        return engine::cli::wholeValue(store.getString(key), kSmallestSide, 8192);
    };
    const auto width = side("width");
    const auto height = side("height");
    if (!width || !height) {
        return std::nullopt;
    }
    return engine::Size{static_cast<float>(*width), static_cast<float>(*height)};
}

// Keeps the window's size unless the window manager chose it (maximised, fullscreen).
void keepWindowSize(const desktop::Window& window, const std::filesystem::path& file,
                    bool readable) {
    if (file.empty() || !readable || window.hasManagedSize()) {
        return;
    }
    const engine::Size size = window.windowSize();
    engine::SettingsStore store(file);
    if (store.readStatus()) {
        (void)store.setStrings({{"width", std::to_string(static_cast<int>(size.width))},
                                {"height", std::to_string(static_cast<int>(size.height))}});
    }
}

// The window's icon from the resource tree, in straight alpha as SDL takes it; nothing (and one
// log line) when it cannot be read.
void loadIcon(GameApp& game, desktop::WindowOptions& options) {
    constexpr const char* name = "icons/krodwell-64.png";
    const auto file = game.fileLookup().resolve(name);
    if (!file) {
        engine::logFormat(engine::LogPriority::Warn, logTag, "no window icon: %s not found", name);
        return;
    }
    engine::Result<engine::gles::Picture> picture = engine::gles::decodePicture(*file);
    if (!picture || picture->width != picture->height) {
        engine::logFormat(engine::LogPriority::Warn, logTag, "no window icon: %s",
                          picture ? "it is not square" : picture.error().c_str());
        return;
    }
    const int size = picture->width;
    std::vector<std::uint8_t> pixels = std::move(picture).value().pixels;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3 && alpha > 0; ++c) {
            pixels[i + c] = static_cast<std::uint8_t>(
                std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
        }
    }
    options.iconSize = size;
    options.iconPixels = std::move(pixels);
}

void saveReplay(const drive::GameRun& run, const std::filesystem::path& file) {
    if (file.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directory(file.parent_path(), ignored); // its own folder only
    if (const engine::Status saved =
            drive::writeReplayFile(file, run.replay(), engine::SpecialFile::Refuse);
        !saved) {
        engine::logWrite(engine::LogPriority::Error, logTag, saved.error());
    }
}

// The window's services while runWindow runs, for the natives the Java host calls; notices may
// come from another thread, hence the lock.
std::mutex servicesLock;
host::DesktopServices* services = nullptr;

// Sets the services for the life of a window, and takes them away before they go.
class ServicesInPlace {
public:
    explicit ServicesInPlace(host::DesktopServices& in) {
        const std::lock_guard<std::mutex> lock(servicesLock);
        services = &in;
    }
    ~ServicesInPlace() {
        const std::lock_guard<std::mutex> lock(servicesLock);
        services = nullptr;
    }
    ServicesInPlace(const ServicesInPlace&) = delete;
    ServicesInPlace& operator=(const ServicesInPlace&) = delete;
};

} // namespace

// The engine's thread (inside the game's call of showLeaderBoard).
extern "C" JNIEXPORT void JNICALL Java_org_krodwell_host_GameActivity_showScoresCard(JNIEnv*,
                                                                                     jclass) {
    const std::lock_guard<std::mutex> lock(servicesLock);
    if (services != nullptr) {
        services->showScores();
    }
}

// The engine's thread (inside openShare, with the best score): null when copied, else why not.
extern "C" JNIEXPORT jstring JNICALL
Java_org_krodwell_host_GameActivity_copyToClipboard(JNIEnv* env, jclass, jstring text) {
    std::string why = "no window";
    const std::lock_guard<std::mutex> lock(servicesLock);
    if (services != nullptr && services->share(javaString(env, text), why)) {
        return nullptr;
    }
    return env->NewStringUTF(why.c_str());
}

// Any thread: shown at the next frame.
extern "C" JNIEXPORT void JNICALL Java_org_krodwell_host_GameActivity_showNotice(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring text) {
    const std::string notice = javaString(env, text);
    const std::lock_guard<std::mutex> lock(servicesLock);
    if (services != nullptr) {
        services->queueNotice(notice);
    }
}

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
    // --watch: a kept game, played at its own size in a folder of its own, so that nothing of the
    // player's (best score, book, replay, board, window size) changes.
    std::optional<drive::Replay> watched;
    std::optional<engine::ScratchFolder> watchFolder;
    if (!options->watch.empty()) {
        const auto text = board::fetchText(options->watch, kLargestWatchedReplay);
        auto replay = text ? drive::parseReplay(*text, options->watch)
                           : engine::Result<drive::Replay>(engine::Failure{text.error()});
        watchFolder.emplace("krodwell-watch");
        const std::filesystem::path settingsFile = watchFolder->path() / "settings.txt";
        if (replay && !watchFolder->path().empty()) {
            if (const engine::Status stored = app::storeBestScore(settingsFile, replay->best);
                !stored) {
                replay = engine::Failure{stored.error()};
            }
        }
        if (!replay) {
            std::fprintf(stderr, "krodwell: %s\n", replay.error().c_str());
            return 1;
        }
        game->setSettingsPath(settingsFile);
        watched = std::move(replay).value();
    }
    const std::filesystem::path dataFolder =
        game->settingsPath().empty() ? std::filesystem::path() : game->settingsPath().parent_path();
    desktop::setApplicationId("krodwell"); // before SDL's video starts
    if (desktop::noDisplayInSight()) {
        std::fprintf(stderr, "krodwell: %s; %s\n", std::string(desktop::kNoDisplay).c_str(),
                     kNoDisplayAdvice);
        return 1;
    }
    const std::filesystem::path windowFile =
        dataFolder.empty() ? std::filesystem::path() : dataFolder / kWindowFile;
    const std::filesystem::path raiseFile =
        dataFolder.empty() ? std::filesystem::path() : dataFolder / kRaiseFile;
    std::error_code ignored;
    if (!raiseFile.empty()) {
        std::filesystem::remove(raiseFile, ignored); // a request of a run that is over
    }
    int untilRaiseLook = kRaiseLook;

    desktop::WindowOptions windowOptions;
    windowOptions.title = "Krodwell";
    windowOptions.appId = "krodwell";
    loadIcon(*game, windowOptions);
    engine::Size size{static_cast<float>(width), static_cast<float>(height)};
    const std::optional<engine::Size> screen = desktop::usableDisplaySize();
    bool windowFileReadable = false;
    const std::optional<engine::Size> kept = keptWindowSize(windowFile, windowFileReadable);
    if (watched) {
        // The replay's touches are pixels of its own frame, and its tier follows that frame.
        size = {static_cast<float>(watched->width), static_cast<float>(watched->height)};
    } else if (fitToScreen == JNI_TRUE) {
        size = kept ? host::shrinkToFit(*kept, screen) : host::fitWithin(size, screen);
    } else {
        size = host::shrinkToFit(size, screen);
    }
    windowOptions.width = static_cast<int>(size.width);
    windowOptions.height = static_cast<int>(size.height);
    windowOptions.minimumWidth = kSmallestSide;
    windowOptions.minimumHeight = kSmallestSide;
    windowOptions.attributes = game->glContextAttributes();
    // The game keeps a phone's shape in a window of any size: see keepShape below.
    windowOptions.resizable = true;
    // Without a display say so, rather than run in a window nobody sees (SDL_VIDEODRIVER can
    // still ask for the offscreen driver by name).
    windowOptions.needDisplay = true;
    engine::Result<std::unique_ptr<desktop::Window>> opened = desktop::Window::open(windowOptions);
    if (!opened) {
        std::fprintf(stderr, "krodwell: %s; %s\n", opened.error().c_str(), kNoDisplayAdvice);
        return 1;
    }
    desktop::Window& window = *opened.value();

    desktop::FrameLoop loop(window, *game);
    // The tier and the design fit follow the 9:16 area's pixels, as a phone's screen.
    loop.keepShape(engine::kPortraitShape, kBars);
    // Today's game is an ordinary game whose seed is the day's first second.
    const std::int64_t todaysSeed = drive::todaysSeed(std::time(nullptr));
    const std::optional<std::int64_t> seed =
        watched ? watched->seed : (options->daily ? todaysSeed : options->seed);
    const std::filesystem::path replayFile =
        dataFolder.empty() ? std::filesystem::path() : dataFolder / kReplayFile;
    // The scores board: --board URL, kept for later runs, or the one kept.
    engine::SettingsStore& settings = game->settings();
    if (!options->board.empty()) {
        (void)settings.setString(kBoardKey, options->board);
    }
    const std::string boardUrl = settings.getString(kBoardKey);
    std::unique_ptr<host::BoardLink> board;
    if (!boardUrl.empty() && !dataFolder.empty()) {
        board =
            std::make_unique<host::BoardLink>(boardUrl, dataFolder, drive::boardToken(settings));
    }
    drive::HostSetup setup;
    setup.seed = seed;
    setup.board = board.get();
    if (options->daily) {
        setup.todaysSeed = todaysSeed;
    }
    setup.logTag = std::string(logTag);
    // Beyond the phone's game: typed answers, sounds, the help and pause cards, the ribbon.
    setup.extras = true;
    setup.autoplay = options->autoplay;
    setup.until = options->until;
    setup.pressPlay = options->daily; // today's game starts at once
    if (watched) {
        setup.watch = watched->frames;
    }
    if (!dataFolder.empty()) {
        setup.scoreBook = dataFolder / drive::ScoreBook::kFileName;
    }
    drive::GameHost host(*game, std::move(setup));
    drive::GameRun& run = host.run();
    run.gameTakesBack = [env, activity] { return hostTakesBack(env, activity); };
    run.setKeepEvents(false); // listeners print them; the frames are kept for the replay
    // The store's syncs and the game over's files wait until the frame is on screen.
    run.setSavesAfterShown(true);
    loop.setShownHandler([&run] { run.shown(); });
    engine::CheckedOutput events;
    if (options->events) {
        run.addListener([&events](const drive::Event& event) {
            (void)events.put(drive::toJsonLine(event) + "\n", true); // a failure is told at the end
        });
    }
    // The best score is on disk before this is written.
    run.afterGameOver([&run, &replayFile](int) { saveReplay(run, replayFile); });
    host::DesktopServices desktop(host, [&window](const std::string& text, std::string& why) {
        const engine::Status copied = window.setClipboardText(text);
        why = copied.error();
        return copied.ok();
    });
    const ServicesInPlace inPlace(desktop);
    audio::SoundPlayer sounds(game->fileLookup().resourceRoot() / "sounds");
    host.extras()->onCue = [&sounds](drive::Cue cue) { sounds.play(drive::cueName(cue)); };

    // Today's game, unless this run watches a kept game or plays by a script.
    bool todaysGame = false;
    if (!watched && !options->autoplay && !options->until) {
        desktop.cards().onTodaysGame = [&todaysGame, &loop] {
            todaysGame = true;
            loop.quit();
        };
    }
    drive::FrameInput pending;
    loop.setTouchHandler([&pending](const desktop::TouchEvent& touch) {
        pending.touches.push_back({touch.phase, touch.id, touch.point});
    });
    loop.setKeyHandler([&](const desktop::KeyEvent& key) {
        // Auto-repeat never arrives here; only a press counts.
        if (!key.down) {
            return;
        }
        if (key.code == f11Key) {
            window.toggleFullscreen();
        } else {
            host.key(hostKey(key.code));
        }
    });
    loop.setFocusHandler([&host](bool focused) {
        if (!focused) {
            host.focusLost();
        }
    });
    loop.setTickHandler([&](double dt) {
        drive::FrameInput input = std::move(pending);
        pending = {};
        input.dt = dt;
        if (!raiseFile.empty() && --untilRaiseLook <= 0) {
            untilRaiseLook = kRaiseLook;
            std::error_code error;
            if (std::filesystem::remove(raiseFile, error)) {
                window.raise();
                desktop.queueNotice("Already running: here it is");
                engine::logWrite(engine::LogPriority::Info, logTag,
                                 "started again with this data folder: the window is raised");
            }
        }
        desktop.frame();
        (void)host.frame(std::move(input));
        if (host.done()) {
            loop.quit();
        }
    });
    if (options->fast) {
        loop.setFixedStep(kFastStep);
    }
    // A scripted, timed or watching run is no new player: it gets no first-run card (which would
    // stop the clock that --until waits for).
    if (!host.launch(!options->autoplay && !options->until && !watched)) {
        engine::logWrite(engine::LogPriority::Error, logTag, "the game did not launch");
        game->sceneRunner().end();
        return 1;
    }
    loop.run();
    run.shown(); // whatever still waits is saved before the run ends
    run.finish();
    saveReplay(run, replayFile);
    keepWindowSize(window, windowFile, windowFileReadable);

    int status = 0;
    if (options->events) {
        if (const std::string failed = events.finish(false); !failed.empty()) {
            std::fprintf(stderr, "krodwell: %s\n", failed.c_str());
            status = 1;
        }
    }
    if (!options->screenshot.empty()) {
        // The last frame's buffer went with its swap: draw the same moment again.
        window.makeCurrent();
        loop.backend().invalidate();
        (void)game->sceneRunner().redraw();
        const engine::Size pixels = window.drawableSize(); // the bars too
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
    return status == 0 && todaysGame ? kTodaysGame : status;
}
