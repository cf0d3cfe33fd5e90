// One call into the host: keep the VM, attach this thread, make the string argument from UTF-16,
// find the class and the static method, call it, and leave no local reference or pending
// exception behind (the desktop loop runs inside one native call, so nothing is freed for us).
#include "app/JniHost.hpp"

#include <atomic>
#include <jni.h>

#include "app/JniAttach.hpp"
#include "app/Utf16.hpp"
#include "engine/core/Log.hpp"
#include "engine/jni/JniSupport.hpp"

namespace app {

namespace {

constexpr std::string_view logTag = "host";

// The VM kept for the game's calls; the engine's cell is filled when the library is loaded.
std::atomic<JavaVM*> cachedVm{nullptr};

JavaVM* hostVm() {
    JavaVM* vm = engine::jni::javaVm();
    if (vm != nullptr) {
        cachedVm.store(vm, std::memory_order_release);
    }
    return cachedVm.load(std::memory_order_acquire);
}

// The pending exception's own description, for the log line; clears everything it raises.
std::string describePending(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (thrown == nullptr) {
        return "an exception";
    }
    std::string text = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString =
        type != nullptr ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString != nullptr) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && described != nullptr) {
            const jchar* chars = env->GetStringChars(described, nullptr);
            if (chars != nullptr) {
                const auto length = static_cast<std::size_t>(env->GetStringLength(described));
                text = utf16ToUtf8({reinterpret_cast<const char16_t*>(chars), length});
                env->ReleaseStringChars(described, chars);
            }
        }
        env->ExceptionClear();
        if (described != nullptr) {
            env->DeleteLocalRef(described);
        }
    }
    env->ExceptionClear();
    if (type != nullptr) {
        env->DeleteLocalRef(type);
    }
    env->DeleteLocalRef(thrown);
    // One line: the description's own line ends stay out of the log.
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

void JniHost::showLeaderBoard() {
    call("showLeaderBoard", std::nullopt);
}

void JniHost::submitScore(std::string_view score) {
    call("submitScore", score);
}

void JniHost::showURL(std::string_view link) {
    call("showURL", link);
}

void JniHost::openShare(std::string_view text) {
    call("openShare", text);
}

void JniHost::showAd() {
    call("showAd", std::nullopt);
}

void JniHost::call(const char* method, std::optional<std::string_view> argument) const {
    JavaVM* vm = hostVm();
    if (vm == nullptr) {
        return; // no Java side in this process
    }
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_EVERSION) {
        engine::logFormat(engine::LogPriority::Error, logTag, "%s not called: the VM lacks JNI 1.4",
                          method);
        return;
    }
    // Attaching an attached thread gives its environment again; nothing detaches.
    if (attachCurrentThread(*vm, &env) != JNI_OK || env == nullptr) {
        engine::logFormat(engine::LogPriority::Error, logTag,
                          "%s not called: the thread cannot attach to the VM", method);
        return;
    }

    jstring text = nullptr;
    if (argument) {
        const std::u16string units = utf8ToUtf16(*argument);
        text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                              static_cast<jsize>(units.size()));
        if (text == nullptr) {
            engine::logFormat(engine::LogPriority::Error, logTag,
                              "%s not called: no string for its argument (%s)", method,
                              describePending(env).c_str());
            return;
        }
    }

    jclass activity = env->FindClass(className_.c_str());
    if (activity == nullptr) {
        const std::string why = describePending(env);
        engine::logFormat(engine::LogPriority::Error, logTag, "%s not called: no class %s (%s)",
                          method, className_.c_str(), why.c_str());
    } else {
        const char* signature = argument ? "(Ljava/lang/String;)V" : "()V";
        jmethodID target = env->GetStaticMethodID(activity, method, signature);
        if (target == nullptr) {
            const std::string why = describePending(env);
            engine::logFormat(engine::LogPriority::Error, logTag,
                              "%s not called: %s has no static %s%s (%s)", method,
                              className_.c_str(), method, signature, why.c_str());
        } else {
            if (text != nullptr) {
                env->CallStaticVoidMethod(activity, target, text);
            } else {
                env->CallStaticVoidMethod(activity, target);
            }
            if (env->ExceptionCheck()) {
                const std::string why = describePending(env);
                engine::logFormat(engine::LogPriority::Warn, logTag, "%s threw %s", method,
                                  why.c_str());
            }
        }
        env->DeleteLocalRef(activity);
    }
    if (text != nullptr) {
        env->DeleteLocalRef(text);
    }
}

} // namespace app
