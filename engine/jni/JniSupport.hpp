// The process's Java VM, kept when the host loads the native library, for calls into the host.
#pragma once

#include <jni.h>

namespace engine::jni {

// Called once from the library-load entry; may be read from any thread afterwards.
void setJavaVm(JavaVM* vm);
// Null until the library-load entry has run (always on the desktop without a JVM).
[[nodiscard]] JavaVM* javaVm();

} // namespace engine::jni
