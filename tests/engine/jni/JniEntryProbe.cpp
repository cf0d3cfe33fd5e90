// Start hook for the probe module: counts its calls and notes the VM it could see, and exposes
// both to the test through plain C symbols.
#include "engine/jni/JniSupport.hpp"
#include "engine/runner/StartHook.hpp"

namespace {
int hookCalls = 0;
JavaVM* vmAtHook = nullptr;
} // namespace

void engine::applicationStartHook() {
    ++hookCalls;
    vmAtHook = engine::jni::javaVm();
}

extern "C" __attribute__((visibility("default"))) int krodwellProbeHookCalls() {
    return hookCalls;
}
extern "C" __attribute__((visibility("default"))) JavaVM* krodwellProbeVmAtHook() {
    return vmAtHook;
}
extern "C" __attribute__((visibility("default"))) JavaVM* krodwellProbeJavaVm() {
    return engine::jni::javaVm();
}
