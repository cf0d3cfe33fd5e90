// EGL surfaceless contexts with a framebuffer of their own.
#include "platform/offscreen/OffscreenContext.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <string>

namespace offscreen {

namespace {

// The surfaceless display is one per process, initialised by the first context and kept to the
// end: terminating it makes Mesa drop a few allocations it can no longer free.
struct Display {
    // EGL_NO_DISPLAY marks the display as not yet acquired; acquireDisplay() goes by this field
    // alone.
    EGLDisplay display = EGL_NO_DISPLAY;
    // Null does not mean unset: EGL_NO_CONFIG_KHR is null as well, and is stored when the display
    // offers no matching configuration.
    EGLConfig config = nullptr;
};

Display& sharedDisplay() {
    static Display display;
    return display;
}

// Finds the name as a whole word in a list separated by spaces. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and passed over, and the
// second is accepted.
bool hasExtension(const char* list, const char* name) {
    // eglQueryString gives null when it cannot answer, for instance where EGL has no client
    // extensions.
    if (list == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        // The start of the list is tested first, so the character before it is not read.
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// eglGetError also resets the error, so call this once, right after the failing call and before
// any other EGL call. Text too long for the buffer is cut off.
std::string eglError(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, eglGetError());
    return text;
}

// Does its work once and stores the display only at the very end, so after a failure the next call
// tries again from the start.
engine::Status acquireDisplay() {
    Display& shared = sharedDisplay();
    if (shared.display != EGL_NO_DISPLAY) {
        return {};
    }
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        return engine::Failure{"EGL offers no surfaceless platform (install libegl-mesa0 and "
                               "libgl1-mesa-dri)"};
    }
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return engine::Failure{"EGL has no eglGetPlatformDisplayEXT"};
    }
    const EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        return engine::Failure{eglError("initialising the surfaceless EGL display")};
    }
    // No EGL surface is made here, so any surface type will do. Left out, the attribute defaults
    // to window support, which a surfaceless configuration may lack.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                 EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL can succeed and still match nothing, so the count is checked too.
    if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
            // The display is not shared yet, so no context of this code depends on it.
            eglTerminate(display);
            return engine::Failure{"EGL offers no configuration for OpenGL ES 2"};
        }
        config = EGL_NO_CONFIG_KHR;
    }
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        eglTerminate(display);
        return engine::Failure{eglError("choosing OpenGL ES")};
    }
    shared = {display, config};
    return {};
}

} // namespace

engine::Result<std::unique_ptr<OffscreenContext>> OffscreenContext::create(int width, int height) {
    // 16384 itself is still accepted on either side.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return engine::Failure{"an offscreen frame of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels cannot be made"};
    }
    if (const engine::Status display = acquireDisplay(); !display) {
        return engine::Failure{display.error()};
    }
    std::unique_ptr<OffscreenContext> context(new OffscreenContext(width, height));
    if (const engine::Status made = context->makeContext(); !made) {
        context.reset();
        return engine::Failure{made.error()};
    }
    return context;
}

OffscreenContext::~OffscreenContext() {
    destroyContext();
}

// Expects the display to be acquired and context_ to be null, since an older context would be
// overwritten. On each failure it leaves context_ null again.
engine::Status OffscreenContext::makeContext() {
    const Display& shared = sharedDisplay();
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLContext context =
        eglCreateContext(shared.display, shared.config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        return engine::Failure{eglError("creating an OpenGL ES 2 context")};
    }
    // Stored before the steps that can fail, so that destroyContext() has something to clean up.
    context_ = context;
    if (eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        // Read before the cleanup, whose own EGL calls would replace the error.
        const std::string error = eglError("making the surfaceless context current");
        destroyContext();
        return engine::Failure{error};
    }
    // Needs the context to be current, as the framebuffer's GL objects are made in it.
    if (!frame_.prepare(width_, height_)) {
        destroyContext();
        return engine::Failure{"the offscreen framebuffer of " + std::to_string(width_) + " x " +
                               std::to_string(height_) + " pixels is not complete"};
    }
    frame_.bind();
    return {};
}

// A second call does nothing, so the destructor can follow a failed makeContext() or recreate().
void OffscreenContext::destroyContext() {
    if (context_ == nullptr) {
        return;
    }
    const Display& shared = sharedDisplay();
    // EGL puts off destroying a context that is still current, so it is released from this thread
    // first.
    eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(shared.display, static_cast<EGLContext>(context_));
    context_ = nullptr;
    // The GL objects went with the context; makeContext() prepares the frame anew.
    frame_.forget();
}

void OffscreenContext::makeCurrent() const {
    const Display& shared = sharedDisplay();
    eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
    frame_.bind();
}

// Keeps the width and height. If making the new context fails, the old one is already gone and the
// object is left without any.
engine::Status OffscreenContext::recreate() {
    destroyContext();
    return makeContext();
}

void OffscreenContext::finish() const {
    glFinish();
}

Image OffscreenContext::read() const {
    // Drawing may have left another framebuffer bound, and the pixels are read from the bound one.
    // The context must already be current: this does not make it so.
    frame_.bind();
    return engine::gles::readFramebuffer(width_, height_);
}

} // namespace offscreen
