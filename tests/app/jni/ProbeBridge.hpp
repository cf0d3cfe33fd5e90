// A real JVM (with -Xcheck:jni) whose host activity class loads the bridge probe library, which
// is made like the shipped game library plus plain C entry points for driving its GameApp.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <string>

#include "tests/engine/ResourceFixtures.hpp"

namespace app::testing {

// F is the full function pointer type. dlsym knows names but no types, so each F used below must
// be kept equal to the signature in BridgeProbe.cpp by hand.
template <class F>
F symbol(void* library, const char* name) {
    auto found = reinterpret_cast<F>(dlsym(library, name));
    if (found == nullptr) {
        // ADD_FAILURE records the failure and goes on; an ASSERT macro would not compile in a
        // function that returns a value.
        ADD_FAILURE() << "no " << name << " in the probe library";
    }
    return found;
}

// One JVM and one loaded library per process, shared by the tests of this file.
struct Bridge {
    JavaVM* vm = nullptr;
    // Valid on the thread that created the JVM, so the tests have to call it from there.
    JNIEnv* env = nullptr;
    jclass activity = nullptr; // global reference
    // Stays null unless loading succeeded, which is what the fixtures test in SetUp.
    void* library = nullptr;
    // What the library wrote to standard error while it was being loaded.
    std::string startLog;
    // Serves launch as resource root and as the place of settings.txt, so it has to live as long
    // as the game.
    engine::testing::TempFolder folder;

    bool (*hasGame)() = nullptr;
    int (*launch)(const char*) = nullptr;
    void (*tick)(double) = nullptr;
    void (*setScreenState)(int) = nullptr;
    int (*screenState)() = nullptr;
    std::size_t (*screenActions)() = nullptr;
    const char* (*settingsPath)() = nullptr;
    void (*call)(const char*, const char*, std::size_t) = nullptr;
    void (*callAll)(const char*) = nullptr;

    // The JVM's class path, and the class whose static load(String) loads the library, so that
    // the library belongs to that class's loader (the host activity's).
    Bridge(const std::string& jars, const char* loaderClass) {
        // The options point into this string's buffer, so it must stay alive and unchanged until
        // JNI_CreateJavaVM returns.
        std::string classPath = "-Djava.class.path=" + jars;
        JavaVMOption options[] = {{const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Dkrodwell.host.open=false"), nullptr},
                                  {classPath.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Must equal the number of entries in options.
        args.nOptions = 4;
        args.options = options;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            ADD_FAILURE() << "no JVM";
            return;
        }
        jclass local = env->FindClass("org/krodwell/host/GameActivity");
        if (local == nullptr) {
            env->ExceptionDescribe();
            ADD_FAILURE() << "the host activity class is not on the class path";
            return;
        }
        // FindClass gives a local reference; the global one keeps the class usable for every later
        // test.
        activity = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);

        jclass loader = env->FindClass(loaderClass);
        jmethodID load = loader != nullptr
                             ? env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V")
                             : nullptr;
        // Either a missing class or a missing method ends here with a Java exception pending,
        // which ExceptionDescribe prints.
        if (load == nullptr) {
            env->ExceptionDescribe();
            ADD_FAILURE() << "no static load(String) in " << loaderClass;
            return;
        }
        jstring path = env->NewStringUTF(KRODWELL_BRIDGE_PROBE);
        ::testing::internal::CaptureStderr();
        // The start hook runs inside this call, so its log line falls into the capture and ends up
        // in startLog.
        env->CallStaticVoidMethod(loader, load, path);
        env->DeleteLocalRef(loader);
        // The capture is closed before the exception check so that both outcomes end it.
        // DeleteLocalRef is among the calls JNI allows while an exception is pending.
        startLog = ::testing::internal::GetCapturedStderr();
        env->DeleteLocalRef(path);
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            ADD_FAILURE() << loaderClass << " could not load " << KRODWELL_BRIDGE_PROBE;
            return;
        }
        // RTLD_NOLOAD gives a handle to the copy the JVM has already loaded, and so to the same
        // GameApp, or null if there is none.
        library = dlopen(KRODWELL_BRIDGE_PROBE, RTLD_NOW | RTLD_NOLOAD);
        hasGame = symbol<bool (*)()>(library, "krodwellProbeHasGame");
        launch = symbol<int (*)(const char*)>(library, "krodwellProbeLaunch");
        tick = symbol<void (*)(double)>(library, "krodwellProbeTick");
        setScreenState = symbol<void (*)(int)>(library, "krodwellProbeSetScreenState");
        screenState = symbol<int (*)()>(library, "krodwellProbeScreenState");
        screenActions = symbol<std::size_t (*)()>(library, "krodwellProbeScreenActions");
        settingsPath = symbol<const char* (*)()>(library, "krodwellProbeSettingsPath");
        call =
            symbol<void (*)(const char*, const char*, std::size_t)>(library, "krodwellProbeCall");
        callAll = symbol<void (*)(const char*)>(library, "krodwellProbeCallAll");
        ::testing::internal::CaptureStderr();
        (void)launch(folder.path().c_str());
        (void)::testing::internal::GetCapturedStderr(); // the sheets are missing here
    }

    // The calls the stand-in wrote down since last asked, as UTF-16.
    std::u16string takeCalls() const {
        jmethodID take = env->GetStaticMethodID(activity, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(activity, take));
        EXPECT_FALSE(env->ExceptionCheck());
        const jchar* chars = env->GetStringChars(text, nullptr);
        // GetStringChars does not promise a terminating zero, so the length comes from Java. Zero
        // characters inside the text survive, and the copy is made before the release.
        std::u16string out(reinterpret_cast<const char16_t*>(chars),
                           static_cast<std::size_t>(env->GetStringLength(text)));
        env->ReleaseStringChars(text, chars);
        env->DeleteLocalRef(text);
        return out;
    }

    std::string backSimulate() const {
        jmethodID simulate =
            env->GetStaticMethodID(activity, "pressBackSimulate", "()Ljava/lang/String;");
        auto answer = static_cast<jstring>(env->CallStaticObjectMethod(activity, simulate));
        EXPECT_FALSE(env->ExceptionCheck());
        const char* chars = env->GetStringUTFChars(answer, nullptr);
        std::string out(chars);
        env->ReleaseStringUTFChars(answer, chars);
        env->DeleteLocalRef(answer);
        return out;
    }

    void back() const {
        jmethodID press = env->GetStaticMethodID(activity, "pressBack", "()V");
        env->CallStaticVoidMethod(activity, press);
        EXPECT_FALSE(env->ExceptionCheck());
    }

    void run(const char* operation, const std::string& argument = {}) const {
        // Pointer and size travel separately so that an argument may contain zero bytes.
        call(operation, argument.data(), argument.size());
    }
};

} // namespace app::testing
