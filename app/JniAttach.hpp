// Attaching the calling thread to the VM with either jni.h: the JDK's declares the environment
// out-parameter as void**, Android's as JNIEnv**. The argument converts to whichever the header
// asks for.
#pragma once

#include <jni.h>

namespace app {

class EnvOut {
public:
    explicit EnvOut(JNIEnv** env) : env_(env) {}
    // Implicit on purpose: the header picks the one it declares.
    operator JNIEnv**() const { return env_; }
    operator void**() const { return reinterpret_cast<void**>(env_); }

private:
    JNIEnv** env_;
};

template <class Vm>
[[nodiscard]] jint attachCurrentThread(Vm& vm, JNIEnv** env) {
    return vm.AttachCurrentThread(EnvOut(env), nullptr);
}

} // namespace app
