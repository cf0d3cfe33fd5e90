// Test hooks inside the bridge test library: plain C entry points through which the test drives
// the GameApp that the start hook made when the JVM loaded the library.
#include <filesystem>
#include <jni.h>
#include <string>

#include "app/GameApp.hpp"
#include "app/JniHost.hpp"

#define PROBE extern "C" __attribute__((visibility("default")))

PROBE bool krodwellProbeHasGame() {
    return GameApp::instance() != nullptr;
}

PROBE int krodwellProbeLaunch(const char* folder) {
    GameApp& game = *GameApp::instance();
    game.setSettingsPath(std::filesystem::path(folder) / "settings.txt");
    game.fileLookup().setResourceRoot(folder);
    return game.run();
}

PROBE void krodwellProbeEnd() {
    GameApp::instance()->sceneRunner().end();
}

PROBE void krodwellProbeTick(double seconds) {
    (void)GameApp::instance()->sceneRunner().tick(seconds);
}

PROBE void krodwellProbeSetScreenState(int state) {
    GameApp::instance()->screenState = state;
}

// Actions running on the current screen's layer.
PROBE std::size_t krodwellProbeScreenActions() {
    const engine::Layer* layer = GameApp::instance()->currentLayer;
    return layer != nullptr ? layer->numberOfRunningActions() : 0;
}

PROBE const char* krodwellProbeSettingsPath() {
    static std::string path;
    path = GameApp::instance()->settingsPath().string();
    return path.c_str();
}

PROBE int krodwellProbeScreenState() {
    return GameApp::instance()->screenState;
}

// Runs one of GameApp's host operations; openShare shares the argument as the best score.
PROBE void krodwellProbeCall(const char* operation, const char* argument, std::size_t length) {
    GameApp& game = *GameApp::instance();
    const std::string op(operation);
    std::string text(argument, length);
    if (op == "showLeaderBoard") {
        game.showLeaderBoard();
    } else if (op == "submitScores") {
        game.submitScores(text);
    } else if (op == "openUrl") {
        game.openUrl(text);
    } else if (op == "openShare") {
        game.bestScore = text;
        game.openShare();
    } else if (op == "showAd") {
        game.showAd();
    }
}

// The five calls on a host of another class, one that may lack them.
PROBE void krodwellProbeCallAll(const char* jniClassName) {
    app::JniHost host(jniClassName);
    host.showLeaderBoard();
    host.submitScore("7");
    host.showURL("https://example.org/");
    host.openShare("7");
    host.showAd();
}

PROBE JNIEXPORT jint JNICALL
Java_org_krodwell_host_GameActivity_submitFromOneNativeFrame(JNIEnv* env, jclass activity, jint n) {
    for (jint i = 0; i < n; ++i) {
        GameApp::instance()->submitScores(std::to_string(i));
    }
    jmethodID live = env->GetStaticMethodID(activity, "liveArguments", "()I");
    const jint count = env->CallStaticIntMethod(activity, live);
    return env->ExceptionCheck() ? -1 : count;
}
