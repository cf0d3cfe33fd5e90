// The Java VM cell. Atomic because the loading thread writes it and the GL thread reads it.
#include "engine/jni/JniSupport.hpp"

#include <atomic>

namespace engine::jni {

namespace {
std::atomic<JavaVM*> cell{nullptr};
}

void setJavaVm(JavaVM* vm) {
    cell.store(vm, std::memory_order_release);
}

JavaVM* javaVm() {
    return cell.load(std::memory_order_acquire);
}

} // namespace engine::jni
