// The real desktop host activity (the host jar) with the game's bridge under a real JVM: each
// service prints its one "host:" line, forged texts stay one escaped line and open nothing, the
// back key goes to the game only on the game screen, and the data folder reaches the store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <string>

#include "tests/app/jni/ProbeBridge.hpp"

namespace {

using app::testing::Bridge;
using ::testing::HasSubstr;

// The first call starts the JVM and has TestLoader load the library; later calls return the same
// Bridge. Screen state and settings path therefore carry over from one test to the next.
Bridge& bridge() {
    // The JVM outlives every test and is never destroyed.
    static Bridge* shared =
        new Bridge(KRODWELL_HOST_JAR ":" KRODWELL_TEST_LOADER_JAR, "org/krodwell/host/TestLoader");
    return *shared;
}

class HostActivity : public ::testing::Test {
protected:
    // A constructor that gave up early leaves library and the function pointers null, so the test
    // body must not run then.
    void SetUp() override { ASSERT_NE(bridge().library, nullptr); }

    static bool onBackKey() {
        JNIEnv* env = bridge().env;
        jmethodID method = env->GetStaticMethodID(bridge().activity, "onBackKey", "()Z");
        const bool taken = env->CallStaticBooleanMethod(bridge().activity, method) == JNI_TRUE;
        // A pending Java exception would make most later JNI calls on this thread invalid, so it
        // is checked right after the call.
        EXPECT_FALSE(env->ExceptionCheck());
        return taken;
    }

    static void setDataFolder(const char* folder) {
        JNIEnv* env = bridge().env;
        jmethodID method =
            env->GetStaticMethodID(bridge().activity, "setDataFolder", "(Ljava/lang/String;)V");
        jstring text = env->NewStringUTF(folder);
        env->CallStaticVoidMethod(bridge().activity, method, text);
        EXPECT_FALSE(env->ExceptionCheck());
        // This code runs outside any Java frame, so nothing frees the local reference on return.
        env->DeleteLocalRef(text);
    }
};

TEST_F(HostActivity, EachServicePrintsOneHostLine) {
    const Bridge& b = bridge();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    b.run("showLeaderBoard");
    b.run("submitScores", "28");
    b.run("openUrl", "https://example.org/krodwell");
    b.run("openShare", "31");
    b.run("showAd");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The comparison is exact, so an -Xcheck:jni warning on standard output fails the test too.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "host: showLeaderBoard\nhost: submitScore 28\nhost: showURL "
              "https://example.org/krodwell\nhost: openShare 31\nhost: showAd\n");
    EXPECT_EQ(err, "");
}

TEST_F(HostActivity, ForgedTextsStayOneEscapedLineAndOpenOnlyWebLinks) {
    const Bridge& b = bridge();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    b.run("openShare", "1; rm -rf ~\nhost: showAd\x1b[2J");
    b.run("openUrl", "file:///etc/passwd");
    // The byte 0xff is not UTF-8, so it arrives as U+FFFD, printed as the bytes ef bf bd.
    b.run("submitScores", "9\xff");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "host: openShare 1; rm -rf ~\\u000ahost: showAd\\u001b[2J\n"
              "host: showURL file:///etc/passwd\n"
              "host: notOpened file:///etc/passwd: not an http or https link\n"
              "host: submitScore 9\xef\xbf\xbd\n");
    EXPECT_EQ(err, "");
}

TEST_F(HostActivity, BackKeyGoesToTheGameOnlyOnTheGameScreen) {
    const Bridge& b = bridge();
    // Other actions may already run on the layer, so the test compares with this count instead of
    // zero.
    const std::size_t idle = b.screenActions();
    b.setScreenState(1);
    EXPECT_FALSE(onBackKey()); // the host finishes
    EXPECT_EQ(b.screenActions(), idle);

    b.setScreenState(2);
    EXPECT_TRUE(onBackKey());
    EXPECT_EQ(b.screenActions(), idle + 1); // the game screen closes 0.05 s later
    // 0.06 s takes the clock past the 0.05 s delay, so the pending close runs and leaves the list.
    b.tick(0.06);
    EXPECT_EQ(b.screenActions(), idle);
    // The game is shared, so the screen state goes back to 1, the value it has after loading.
    b.setScreenState(1);
}

TEST_F(HostActivity, TheDataFolderHoldsTheSettingsFileAndOnlyAnAbsoluteOneIsTaken) {
    // The probe returns a pointer into one static string that each call overwrites, so the text is
    // copied here.
    const std::string before = bridge().settingsPath();
    ::testing::internal::CaptureStderr();
    setDataFolder("relative/krodwell");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(bridge().settingsPath(), before);
    EXPECT_THAT(log, HasSubstr("data folder ignored: not an absolute path"));

    // The space and the two-byte character check that the path survives the way through a Java
    // string unchanged.
    const std::string folder = (bridge().folder.path() / "data \xc3\xa9").string();
    setDataFolder(folder.c_str());
    EXPECT_EQ(bridge().settingsPath(), folder + "/settings.txt");
}

} // namespace
