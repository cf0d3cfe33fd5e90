// The game's web page: the browser's frames run the real game through drive/, drawn by the GLES
// backend on WebGL. The page reads its data folder in, then launches; from then on every frame
// (the browser's, or a test's with ?step=manual) hands the input gathered since the last one to
// the game, then ticks and draws.
//
// The browser calls in through C functions, so the page lives in one object owned here.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/GameApp.hpp"
#include "app/ScoreStore.hpp"
#include "app/ScreenTier.hpp"
#include "drive/DailyGame.hpp"
#include "drive/GameHost.hpp"
#include "drive/Json.hpp"
#include "drive/Replay.hpp"
#include "engine/core/Log.hpp"
#include "engine/drawing/gles/GlesBackend.hpp"
#include "engine/runner/FrameTimer.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "platform/audio/SoundEffects.hpp"
#include "platform/web/DataPackage.hpp"
#include "platform/web/PageBoard.hpp"
#include "platform/web/PageExtras.hpp"
#include "platform/web/PageKeys.hpp"
#include "platform/web/PageOptions.hpp"
#include "platform/web/PageView.hpp"
#include "platform/web/Spoken.hpp"
#include "platform/web/WebData.hpp"
#include "platform/web/WebHost.hpp"
#include "platform/web/WebInput.hpp"
#include "platform/web/WebStorage.hpp"
#include "platform/web/WebSurface.hpp"

namespace {

constexpr std::string_view kTag = "web";
constexpr const char* kResourceRoot = "/resources"; // where the tier's data package goes
constexpr double kFrame = 1.0 / 60.0;

// clang-format off
EM_JS(char*, pageQuery, (), { return allocateUTF8(location.search); });
// clang-format on

// One event line: into <pre id="events"> and the console.
// clang-format off
EM_JS(void, showEventLine, (const char* line), {
    const text = UTF8ToString(line);
    const pre = document.getElementById('events');
    if (pre) {
        pre.textContent += text + '\n';
    }
    console.log(text);
});
// clang-format on

// What a screen reader reads out: the live region's text.
// clang-format off
EM_JS(void, speak, (const char* text), {
    const region = document.getElementById('spoken');
    if (region) {
        region.textContent = UTF8ToString(text);
    }
});
// clang-format on

// clang-format off
EM_JS(void, markDone, (), { document.title = 'done'; });
// clang-format on

// A page that cannot start says why where the game would be, rather than leaving it black.
// clang-format off
EM_JS(void, showPageError, (const char* message), {
    const box = document.getElementById('error');
    if (box) {
        box.textContent = UTF8ToString(message);
        box.hidden = false;
    }
    const canvas = document.getElementById('canvas');
    if (canvas) {
        canvas.style.display = 'none';
    }
});
// clang-format on
// Launched: a test that steps the frames itself may begin.
// clang-format off
EM_JS(void, markReady, (), { Module.krodwellReady = true; });
// clang-format on

// A history entry of our own, so that the browser's back button comes to the page as the back
// key instead of leaving it.
// clang-format off
EM_JS(void, holdHistory, (), {
    if (!history.state || !history.state.krodwell) {
        history.pushState({krodwell : true}, "");
    }
    if (!Module.krodwellBackHeld) {
        Module.krodwellBackHeld = true;
        window.addEventListener('popstate', () => _krodwell_back());
    }
});
// clang-format on

// clang-format off
EM_JS(void, leavePage, (), { history.back(); });
// clang-format on

// Today's game is a visit of its own: the page again, with `?daily`.
// clang-format off
EM_JS(void, openTodaysGame, (), { location.search = '?daily'; });
// clang-format on

// A kept game's replay from the board that serves the page; the answer comes back through
// krodwell_watch_fetched (status 0: none came).
// clang-format off
EM_JS(void, fetchKeptGame, (const char* path), {
    const answer = (status, text) => {
        const bytes = allocateUTF8(text);
        _krodwell_watch_fetched(status, bytes);
        _free(bytes);
    };
    fetch(UTF8ToString(path), {cache: 'no-store'})
        .then((response) => response.text().then((text) => answer(response.status, text)))
        .catch((error) => answer(0, String(error)));
});
// clang-format on

// A kept game's replay at most, as the board keeps them.
constexpr std::size_t kLargestWatched = 64 * 1024 * 1024;

// The game's application with the page's storage: every save is written back to the browser.
class WebGame final : public GameApp {
public:
    WebGame(web::WebStorage& storage, std::function<void()> showScores)
        : GameApp(std::make_unique<web::WebHost>(std::move(showScores))), storage_(storage) {}

    void loadUserData() override {
        GameApp::loadUserData(); // may have written the pair again
        storage_.save();
    }
    void saveUserData(std::string score) override {
        GameApp::saveUserData(std::move(score));
        storage_.save();
    }

private:
    web::WebStorage& storage_;
};

class Page {
public:
    explicit Page(web::PageOptions options) : options_(std::move(options)) {}

    // A kept game to watch is fetched first: its frame in pixels sets the canvas.
    void open() {
        if (options_.watch.empty()) {
            openCanvas();
            return;
        }
        fetchKeptGame(("/api/games/" + options_.watch + "/replay").c_str());
    }

    void keptGameFetched(int status, const std::string& text) {
        const std::string name = "the kept game " + options_.watch;
        if (status != 200 || text.size() > kLargestWatched) {
            fail(name + (status == 0     ? " could not be fetched: " + text
                         : status == 200 ? " is too large"
                                         : " was not found (the board answered " +
                                               std::to_string(status) + ")"));
            return;
        }
        auto replay = drive::parseReplay(text, name);
        if (!replay) {
            fail(replay.error());
            return;
        }
        watched_ = std::move(replay).value();
        options_.width = watched_->width;
        options_.height = watched_->height;
        openCanvas();
    }

    // The canvas first, since its pixels choose the tier whose art is fetched; the data folder
    // is read meanwhile, and the game starts once both are in.
    void openCanvas() {
        // The scores button shows the page's own card of the best games kept here, and today's
        // board when the page's board answers.
        game_ = std::make_unique<WebGame>(storage_, [this] {
            if (watched_) {
                return; // a kept game's touches were never the card's
            }
            if (host_) {
                host_->showScores();
            }
        });
        web::SurfaceOptions surfaceOptions;
        if (options_.width && options_.height) {
            surfaceOptions.pixels = engine::Size{static_cast<float>(*options_.width),
                                                 static_cast<float>(*options_.height)};
        }
        surfaceOptions.attributes = game_->glContextAttributes();
        auto surface = web::WebSurface::open(surfaceOptions);
        if (!surface) {
            fail(surface.error());
            return;
        }
        surface_ = std::move(surface).value();
        const std::string_view folder = app::tierRowForWidth(surface_->pixels().width).folder;
        art_.fetch(folder, kResourceRoot, [this](engine::Status fetched) {
            artFetched_ = std::move(fetched);
            artIn_ = true;
            startWhenIn();
        });
        storage_.open([this] {
            storageIn_ = true;
            startWhenIn();
        });
    }

    // Runs `count` frames of 1/60 s now (?step=manual); how many ran.
    int step(int count) {
        int ran = 0;
        for (; ran < count && host_ && !host_->run().finished() && !contextLost_; ++ran) {
            frame(kFrame);
        }
        return ran;
    }

    // The scripted player's touches for the coming frame, as JSON (?step=manual&autoplay=...):
    // a test makes them real input events, which the page then takes as any other.
    [[nodiscard]] const std::string& advice() const { return advice_; }

    // The run's input so far, as krodwell-sim --replay reads it.
    [[nodiscard]] std::string replay() const {
        return host_ ? drive::formatReplay(host_->run().replay()) : std::string();
    }

    // What a test sees beside the event lines (the scores card, the menu's buttons).
    [[nodiscard]] const std::string& view() {
        view_ =
            host_ ? web::pageView(host_->run().runner(), host_->cards(), host_->extras()) : "{}";
        return view_;
    }

    [[nodiscard]] std::string boardState() const {
        if (!board_) {
            return "{}";
        }
        return drive::JsonObject()
            .add("waiting", static_cast<int>(board_->waiting()))
            .add("sent", board_->sent())
            .add("here", board_->boardHere())
            .str();
    }

    void back() {
        if (!input_) {
            return; // before the launch there is nothing to go back from
        }
        input_->pressBack();
        backFromHistory_ = true;
    }

private:
    void startWhenIn() {
        if (!artIn_ || !storageIn_) {
            return;
        }
        if (!artFetched_) {
            fail(artFetched_.error());
            return;
        }
        start();
    }

    void fail(const std::string& why) {
        engine::logWrite(engine::LogPriority::Error, kTag, why);
        showEventLine(("krodwell: " + why).c_str());
        showPageError(("The game could not start: " + why).c_str());
        markDone();
    }

    void start() {
        if (const engine::Status ready = setUp(); !ready) {
            fail(ready.error());
            return;
        }
        markReady();
        if (options_.manual) {
            adviseNextFrame();
            return;
        }
        timer_.setFixedStep(options_.fast ? kFrame : 0.0);
        emscripten_set_main_loop_arg([](void* page) { static_cast<Page*>(page)->browserFrame(); },
                                     this, 0, EM_FALSE);
        if (options_.fast) {
            // Frames back to back rather than at the screen's rate.
            (void)emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        }
    }

    engine::Status setUp() {
        input_ = std::make_unique<web::WebInput>(*surface_);
        surface_->watchContext([this](bool lost) { contextChanged(lost); });
        input_->onVisibility = [this](bool visible) {
            if (!visible && host_) {
                host_->focusLost(); // paused until a click or a key
            }
            setBackground(!visible);
        };

        if (watched_) {
            // A kept game plays in a folder of its own, in memory, with its own best score:
            // nothing of the player's changes.
            std::error_code ignored;
            std::filesystem::create_directory("/watch", ignored);
            if (engine::Status stored = app::storeBestScore("/watch/settings.txt", watched_->best);
                !stored) {
                return stored;
            }
            game_->setSettingsPath("/watch/settings.txt");
        } else {
            game_->setSettingsPath(std::string(web::WebStorage::kFolder) + "/settings.txt");
        }
        game_->fileLookup().setResourceRoot(kResourceRoot);
        engine::SceneRunner& runner = game_->sceneRunner();
        runner.setGlView(engine::GlView::create("krodwell", surface_->pixels()));
        auto backend = std::make_unique<engine::gles::GlesBackend>();
        backend_ = backend.get();
        // A frame equal to the last is not drawn: the canvas keeps showing it.
        backend_->setSkipUnchanged(true);
        runner.setRenderBackend(std::move(backend));
        const std::int64_t todaysSeed = drive::todaysSeed(std::time(nullptr));
        const std::optional<std::int64_t> seed =
            watched_ ? watched_->seed : (options_.daily ? todaysSeed : options_.seed);
        if (!watched_) { // somebody else's game goes to no board
            board_ = std::make_unique<web::PageBoard>(game_->settings(), storage_);
        }
        drive::HostSetup setup;
        setup.seed = seed;
        setup.board = board_.get();
        if (options_.daily && !watched_) {
            setup.todaysSeed = todaysSeed;
        }
        setup.logTag = std::string(kTag);
        setup.extras = options_.extras;
        setup.autoplay = options_.autoplay;
        setup.scriptPlays = !options_.manual; // a manual test makes real input of its touches
        setup.pressPlay = options_.daily;     // today's game starts at once
        if (watched_) {
            setup.watch = watched_->frames;
        }
        if (!watched_) { // somebody else's game goes in no book
            setup.scoreBook =
                std::filesystem::path(web::WebStorage::kFolder) / drive::ScoreBook::kFileName;
        }
        host_ = std::make_unique<drive::GameHost>(*game_, std::move(setup));
        drive::GameRun& run = host_->run();
        run.setKeepEvents(false); // the listener shows them
        // The frames are for krodwell_replay, which a test's game asks for, and for the board's
        // proof of each game: a visit to a page that no board serves keeps none once that is
        // known, so its memory does not grow with play.
        testFrames_ = options_.seed || options_.autoplay || options_.manual;
        if (!watched_) {
            host_->cards().onTodaysGame = [this] { startTodaysGame(); };
        }
        run.setKeepFrames(testFrames_ || board_);
        run.addListener(
            [](const drive::Event& event) { showEventLine(drive::toJsonLine(event).c_str()); });
        // After the book's entry of the game, the game's own save of a new best and the
        // streak, which the sync then carries too.
        run.afterGameOver([this](int) {
            if (!watched_) { // somebody else's game changed nothing here
                storage_.save();
            }
        });
        const web::AnswerKeys keys =
            options_.extras ? web::AnswerKeys::Typed : web::AnswerKeys::Slots;
        run.addListener([keys](const drive::Event& event) {
            if (const std::optional<std::string> text = web::spokenText(event, keys)) {
                speak(text->c_str());
            }
        });
        if (options_.extras) {
            // The sounds are made here rather than downloaded: the art generator's very bytes.
            const std::filesystem::path sounds = game_->fileLookup().resourceRoot() / "sounds";
            const std::vector<audio::NamedSound> effects = audio::soundEffects();
            std::vector<web::PackedFile> files;
            for (const audio::NamedSound& effect : effects) {
                files.push_back({effect.name, effect.wav});
            }
            if (engine::Status made = web::writeFiles(files, sounds); !made) {
                return made;
            }
            extras_ = std::make_unique<web::PageExtras>(*host_, storage_, sounds);
        }
        // A scripted or watched game is no new player's: no first-run card.
        if (!host_->launch(!options_.autoplay && !watched_)) {
            return engine::Failure{"the game did not launch"};
        }
        if (extras_) {
            extras_->launched();
            extras_->windowShape(surface_->landscape());
        }
        holdHistory();
        return {};
    }

    void browserFrame() {
        if (background_ || contextLost_) {
            return; // no tick while the tab is hidden or the game cannot be seen
        }
        frame(timer_.tick(emscripten_get_now() / 1000.0));
    }

    void setBackground(bool background) {
        if (background == background_) {
            return;
        }
        background_ = background;
        if (background) {
            game_->enterBackground();
            storage_.save();
        } else {
            game_->enterForeground();
            backend_->invalidate();
            timer_.restart(); // the time spent hidden is not the game's
        }
    }

    // Without its context the canvas shows nothing: the game waits rather than play on unseen.
    void contextChanged(bool lost) {
        if (lost == contextLost_) {
            return;
        }
        contextLost_ = lost;
        if (lost) {
            engine::logWrite(engine::LogPriority::Warn, kTag,
                             "the drawing context was lost: the game waits until the browser "
                             "gives it back");
            if (host_) {
                host_->focusLost(); // with the extras, paused until a click or a key
            }
            return;
        }
        backend_->contextLost(); // the textures and the kept scene pictures, made again
        timer_.restart();        // the time without a picture is not the game's
        engine::logWrite(engine::LogPriority::Info, kTag,
                         "the drawing context is back: every picture is made again");
    }

    void frame(double dt) {
        if (input_->takeResize()) {
            if (surface_->layout()) {
                backend_->invalidate();
                (void)game_->sceneRunner().glView()->setFrameSize(surface_->pixels());
            }
            if (extras_) {
                extras_->windowShape(surface_->landscape());
            }
        }
        drive::FrameInput input = input_->takeFrame();
        input.dt = dt;
        for (const drive::HostKey key : input_->takeKeys()) {
            host_->key(key);
        }
        if (host_->watchOver()) {
            end(false); // the kept game is over: its last frame stays in sight
            return;
        }
        boardFrame();
        surface_->makeCurrent();
        const double started = emscripten_get_now();
        const drive::GameHost::FrameResult done = host_->frame(std::move(input));
        if (extras_) {
            extras_->keepSettings();
        }
        if (done.cardsTook && std::exchange(backFromHistory_, false)) {
            holdHistory();
        }
        const bool back = done.back && !done.cardsTook;
        if (options_.fast || options_.manual) {
            // Frames back to back outrun a software GPU, and the queue grows until a call that
            // waits for it (a texture's error check) waits for all of it, seconds in one frame.
            // Waiting for each keeps it short, and the time below is then the frame's own.
            surface_->finish();
        }
        const double took = emscripten_get_now() - started;
        ++frames_;
        frameMilliseconds_ += took;
        slowestFrame_ = std::max(slowestFrame_, took);
        if (frames_ > 1 && took > slowestLater_) {
            slowestLater_ = took;
            slowestLaterFrame_ = frames_;
        }
        if (host_->run().finished()) {
            end(back && backFromHistory_);
            return;
        }
        if (back && backFromHistory_) {
            backFromHistory_ = false;
            holdHistory(); // the game took it: keep a history entry for the next one
        }
        if (host_->scriptAtRest()) {
            end(false);
            return;
        }
        if (options_.manual) {
            adviseNextFrame();
        }
    }

    void adviseNextFrame() {
        advice_ = "[";
        {
            const drive::FrameInput next = host_->scriptedFrame();
            for (std::size_t i = 0; i < next.touches.size(); ++i) {
                const drive::TouchInput& touch = next.touches[i];
                static constexpr const char* phases[] = {"began", "moved", "ended", "cancelled"};
                advice_ +=
                    (i > 0 ? ", " : "") + drive::JsonObject()
                                              .add("phase", phases[static_cast<int>(touch.phase)])
                                              .add("x", static_cast<double>(touch.window.x))
                                              .add("y", static_cast<double>(touch.window.y))
                                              .str();
            }
        }
        advice_ += "]";
    }

    // No frames kept for a board that is not there.
    void boardFrame() {
        if (board_ && board_->answered() && !board_->boardHere() && !testFrames_) {
            host_->run().setKeepFrames(false);
        }
    }

    void startTodaysGame() {
        if (leaving_) {
            return;
        }
        leaving_ = true;
        host_->cards().closeScores();
        storage_.save();
        storage_.afterSaves([] { openTodaysGame(); });
    }

    void end(bool leave) {
        if (!host_->run().finished()) {
            host_->run().finish();
        }
        emscripten_cancel_main_loop();
        advice_ = "[]";
        if (frames_ > 0) {
            engine::logFormat(engine::LogPriority::Debug, kTag,
                              "%ld frames, %.3f ms a frame on average, the slowest %.3f ms; "
                              "after the first, the slowest %.3f ms (frame %ld)",
                              frames_, frameMilliseconds_ / static_cast<double>(frames_),
                              slowestFrame_, slowestLater_, slowestLaterFrame_);
        }
        // Done once the data is in the browser's keeping, so that a reload finds it.
        storage_.save();
        storage_.afterSaves([] { markDone(); });
        if (leave) {
            leavePage(); // the menu's back key leaves the page, as it closes the app on a phone
        }
    }

    web::PageOptions options_;
    web::WebStorage storage_;
    web::WebData art_;
    engine::Status artFetched_;
    bool artIn_ = false;
    bool storageIn_ = false;
    std::unique_ptr<WebGame> game_;
    std::unique_ptr<web::WebSurface> surface_;
    std::unique_ptr<web::WebInput> input_;
    engine::gles::GlesBackend* backend_ = nullptr;
    std::unique_ptr<web::PageBoard> board_; // before the host, which reaches it to the end
    // The game, its cards, book (in the data folder, read once it is in), script and today's
    // game.
    std::unique_ptr<drive::GameHost> host_;
    std::optional<drive::Replay> watched_; // a kept game, played as it was
    bool testFrames_ = false;
    bool leaving_ = false;
    std::unique_ptr<web::PageExtras> extras_; // the page's side of the host's extras
    engine::FrameTimer timer_;
    std::string advice_ = "[]";
    std::string view_;
    bool background_ = false;
    bool contextLost_ = false;
    bool backFromHistory_ = false;
    // What the frames cost (input, tick and drawing; the browser's compositing not included).
    long frames_ = 0;
    double frameMilliseconds_ = 0.0;
    double slowestFrame_ = 0.0;
    double slowestLater_ = 0.0; // the first frame uploads the art and builds the shaders
    long slowestLaterFrame_ = 0;
};

std::unique_ptr<Page>
    page; // the one page; the browser's calls reach it through the functions below

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int krodwell_step(int frames) {
    return page ? page->step(frames) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* krodwell_advice() {
    return page ? page->advice().c_str() : "[]";
}

EMSCRIPTEN_KEEPALIVE const char* krodwell_replay() {
    static std::string text;
    text = page ? page->replay() : std::string();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* krodwell_view() {
    return page ? page->view().c_str() : "{}";
}

EMSCRIPTEN_KEEPALIVE void krodwell_watch_fetched(int status, const char* text) {
    if (page) {
        page->keptGameFetched(status, text != nullptr ? text : "");
    }
}

// What a test sees of the board: the games waiting in the queue and those the board took.
EMSCRIPTEN_KEEPALIVE const char* krodwell_board() {
    static std::string text;
    text = page ? page->boardState() : std::string("{}");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void krodwell_back() {
    if (page) {
        page->back();
    }
}

} // extern "C"

int main() {
    char* query = pageQuery();
    const auto options = web::parsePageOptions(query);
    std::free(query);
    if (!options) {
        const std::string line = "krodwell: " + options.error();
        engine::logWrite(engine::LogPriority::Error, kTag, options.error());
        showEventLine(line.c_str());
        showPageError(("This address asks for something the game cannot do: " + options.error() +
                       ". Open the page without its \"?...\" part to play.")
                          .c_str());
        markDone();
        return 1;
    }
    if (!options->ignored.empty()) {
        engine::logWrite(engine::LogPriority::Info, kTag, web::ignoredKeysLine(options->ignored));
    }
    page = std::make_unique<Page>(*options);
    page->open();
    return 0;
}
