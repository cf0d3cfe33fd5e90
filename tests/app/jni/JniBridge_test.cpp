// The host bridge under a real JVM run with -Xcheck:jni: the library is loaded by a stand-in host
// activity class, the start hook makes the GameApp, each of the five host calls reaches its static
// method with its argument as Java sees it, the back-key natives answer by the screen state, and
// a missing class or method or a throwing host costs one log line and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <string>

#include "tests/app/jni/ProbeBridge.hpp"

namespace {

using app::testing::Bridge;
using ::testing::HasSubstr;
using ::testing::Not;

Bridge& bridge() {
    // The JVM outlives every test and is never destroyed.
    static Bridge* shared = new Bridge(KRODWELL_STAND_IN_JAR, "org/krodwell/host/GameActivity");
    return *shared;
}

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(bridge().library, nullptr);
        (void)bridge().takeCalls();
        ::testing::internal::CaptureStdout(); // where -Xcheck:jni writes its warnings
    }
    void TearDown() override {
        const std::string jvmOutput = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(jvmOutput, Not(HasSubstr("WARNING"))) << jvmOutput;
    }
};

TEST_F(JniBridge, LoadingTheLibraryStartsTheGameWithOneLineUnderMain) {
    EXPECT_TRUE(bridge().hasGame());
    EXPECT_THAT(bridge().startLog, ::testing::StartsWith("D/main: "));
    EXPECT_EQ(std::count(bridge().startLog.begin(), bridge().startLog.end(), '\n'), 1);
    EXPECT_EQ(bridge().screenState(), 1);
}

TEST_F(JniBridge, EachHostCallArrivesWithItsArgument) {
    const Bridge& b = bridge();
    b.run("showLeaderBoard");
    b.run("submitScores", "28");
    b.run("openUrl", "https://example.org/krodwell?a=1&b=2");
    b.run("openShare", "31");
    b.run("showAd");
    EXPECT_EQ(b.takeCalls(),
              u"showLeaderBoard\nsubmitScore 28\n"
              u"showURL https://example.org/krodwell?a=1&b=2\nopenShare 31\nshowAd\n");
}

TEST_F(JniBridge, TextsReachJavaAsUtf16WithBadBytesReplaced) {
    const Bridge& b = bridge();
    b.run("submitScores", "\xf0\x9f\x8d\x8e"); // valid, but not modified UTF-8
    b.run("openShare", std::string("1\xff\xc0\x00"
                                   "2",
                                   5)); // damaged, with a zero byte
    b.run("openUrl", "caf\xc3\xa9");
    EXPECT_EQ(b.takeCalls(), u"submitScore \U0001F34E\n" +
                                 std::u16string(u"openShare 1\uFFFD\uFFFD\0"
                                                "2\n",
                                                16) +
                                 u"showURL caf\u00e9\n");
}

TEST_F(JniBridge, ManyCallsLeaveNoLocalReferencesBehind) {
    // Inside one native frame, as in the desktop loop: a string argument whose local reference
    // was not deleted is still alive after a collection.
    JNIEnv* env = bridge().env;
    jmethodID many = env->GetStaticMethodID(bridge().activity, "submitFromOneNativeFrame", "(I)I");
    const jint live = env->CallStaticIntMethod(bridge().activity, many, 200);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_LT(live, 10); // a collection may miss a few; a leak keeps all 200
    const std::u16string calls = bridge().takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), u'\n'), 200);
}

TEST_F(JniBridge, BackKeyNativesAnswerByScreenState) {
    const Bridge& b = bridge();
    const std::size_t idle = b.screenActions();
    for (const int state : {0, 1}) {
        b.setScreenState(state);
        EXPECT_EQ(b.backSimulate(), "0");
        b.back();
        EXPECT_EQ(b.screenActions(), idle) << state;
        b.tick(0.1);
        EXPECT_EQ(b.screenState(), state);
    }

    b.setScreenState(2);
    EXPECT_EQ(b.backSimulate(), "1");
    EXPECT_EQ(b.screenActions(), idle); // asking has no effect
    b.back();
    EXPECT_EQ(b.screenActions(), idle + 1); // the game screen's close, 0.05 s from now
    b.tick(0.04);
    EXPECT_EQ(b.screenActions(), idle + 1);
    b.tick(0.02);
    EXPECT_EQ(b.screenActions(), idle);
    b.setScreenState(1);
    b.tick(0.1);
    (void)b.takeCalls();
}

TEST_F(JniBridge, AThrowingHostMethodIsClearedWithOneLogLine) {
    const Bridge& b = bridge();
    ::testing::internal::CaptureStderr();
    b.run("openUrl", "no-browser");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("showURL threw java.lang.IllegalStateException: no browser"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_FALSE(b.env->ExceptionCheck());
    b.run("showAd");
    EXPECT_EQ(b.takeCalls(), u"showURL no-browser\nshowAd\n");
}

TEST_F(JniBridge, AMissingClassOrMethodCostsOneLineEachAndTheGameGoesOn) {
    const Bridge& b = bridge();
    ::testing::internal::CaptureStderr();
    b.callAll("org/krodwell/hosttest/PartialActivity");
    const std::string partial = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(partial.begin(), partial.end(), '\n'), 4) << partial;
    EXPECT_THAT(partial, HasSubstr("showLeaderBoard not called"));
    EXPECT_THAT(partial, HasSubstr("submitScore not called")); // wrong signature
    EXPECT_THAT(partial, HasSubstr("showURL not called"));
    EXPECT_THAT(partial, HasSubstr("openShare not called"));
    EXPECT_THAT(partial, Not(HasSubstr("showAd")));
    jclass partialClass = b.env->FindClass("org/krodwell/hosttest/PartialActivity");
    ASSERT_NE(partialClass, nullptr);
    jfieldID count = b.env->GetStaticFieldID(partialClass, "showAdCalls", "I");
    EXPECT_EQ(b.env->GetStaticIntField(partialClass, count), 1);
    b.env->DeleteLocalRef(partialClass);

    ::testing::internal::CaptureStderr();
    b.callAll("org/krodwell/hosttest/NoSuchActivity");
    const std::string missing = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 5) << missing;
    EXPECT_THAT(missing, HasSubstr("no class org/krodwell/hosttest/NoSuchActivity"));
    EXPECT_FALSE(b.env->ExceptionCheck());

    b.tick(1.0 / 60.0); // the game still runs
    b.run("showAd");
    EXPECT_EQ(b.takeCalls(), u"showAd\n");
}

} // namespace
