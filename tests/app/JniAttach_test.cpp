// Attaching compiles and hands the environment back whichever way jni.h declares the
// out-parameter: void** as the JDK's header does, JNIEnv** as Android's does.
#include "app/JniAttach.hpp"

#include <gtest/gtest.h>

namespace {

JNIEnv* const kEnv = reinterpret_cast<JNIEnv*>(0x1000);

struct JdkStyleVm {
    jint AttachCurrentThread(void** env, void* args) {
        argsSeen = args;
        *reinterpret_cast<JNIEnv**>(env) = kEnv;
        return JNI_OK;
    }
    void* argsSeen = &argsSeen;
};

struct AndroidStyleVm {
    jint AttachCurrentThread(JNIEnv** env, void* args) {
        argsSeen = args;
        *env = kEnv;
        return JNI_OK;
    }
    void* argsSeen = &argsSeen;
};

template <class Vm>
void expectAttaches() {
    Vm vm;
    JNIEnv* env = nullptr;
    EXPECT_EQ(app::attachCurrentThread(vm, &env), JNI_OK);
    EXPECT_EQ(env, kEnv);
    EXPECT_EQ(vm.argsSeen, nullptr);
}

TEST(JniAttach, WorksWithEitherHeadersDeclaration) {
    expectAttaches<JdkStyleVm>();
    expectAttaches<AndroidStyleVm>();
    (void)&app::attachCurrentThread<JavaVM>; // the header this build has: compiled, not called
}

} // namespace
