// The library-load entry the JVM calls when the host loads the shared library: keep the VM, then
// start the game. Linked only into the shipped library, which must define the start hook.
#include <jni.h>
#include <mutex>

#include "engine/jni/JniSupport.hpp"
#include "engine/runner/StartHook.hpp"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::jni::setJavaVm(vm);
    static std::once_flag started;
    std::call_once(started, engine::applicationStartHook);
    return JNI_VERSION_1_4;
}
