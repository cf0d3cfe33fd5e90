// The library-load entry under a real JVM: it keeps the VM before starting the game, starts the
// game once, and answers with a JNI version the JVM accepts.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

namespace {

// Starts a JVM inside the test process, has Java's System.load bring in the probe library, then
// reads the probe's counters through its C symbols. The lookup gives null for a missing symbol, so
// the test checks the pointers before calling them.
template <class F>
F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

TEST(JniEntry, KeepsTheVmAndStartsTheGameOnceWhenTheJvmLoadsTheLibrary) {
    // Makes the JVM use fewer operating system signals, leaving them to the test process.
    JavaVMOption options[] = {{const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);

    jclass system = env->FindClass("java/lang/System");
    ASSERT_NE(system, nullptr);
    jmethodID load = env->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V");
    ASSERT_NE(load, nullptr);
    jstring path = env->NewStringUTF(KRODWELL_JNI_PROBE);
    env->CallStaticVoidMethod(system, load, path);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        FAIL() << "System.load refused " << KRODWELL_JNI_PROBE;
    }
    env->CallStaticVoidMethod(system, load, path); // the JVM loads a library once
    ASSERT_FALSE(env->ExceptionCheck());

    // RTLD_NOLOAD only finds a library that is already loaded, so the counts read below come from
    // the JVM's load and not from this call.
    void* library = dlopen(KRODWELL_JNI_PROBE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the JVM did not load the library";
    const auto hookCalls = symbol<int (*)()>(library, "krodwellProbeHookCalls");
    const auto vmAtHook = symbol<JavaVM* (*)()>(library, "krodwellProbeVmAtHook");
    const auto javaVm = symbol<JavaVM* (*)()>(library, "krodwellProbeJavaVm");
    const auto onLoad = symbol<jint (*)(JavaVM*, void*)>(library, "JNI_OnLoad");
    ASSERT_TRUE(hookCalls && vmAtHook && javaVm && onLoad);
    EXPECT_EQ(hookCalls(), 1);
    EXPECT_EQ(vmAtHook(), vm);
    EXPECT_EQ(javaVm(), vm);

    // Calling the entry directly a second time must still answer with the version, but without
    // running the start hook again.
    EXPECT_EQ(onLoad(vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(hookCalls(), 1);
    dlclose(library);
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(system);
    vm->DestroyJavaVM();
}

} // namespace
