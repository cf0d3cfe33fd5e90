// The extras over the page's run, and the audio context started by the player's first gesture.
#include "platform/web/PageExtras.hpp"

#include <emscripten/emscripten.h>

#include "drive/KeyTouches.hpp"
#include "platform/web/WebStorage.hpp"

namespace web {

namespace {

// A browser lets an audio context run only after a gesture on the page. Emscripten's OpenAL asks
// once, on the first touchstart, mousedown or keydown, and a touchstart is no gesture for
// Chromium: so every tap, click or key asks again until the contexts run (and after the browser
// suspended them, as a phone does on a call).
// clang-format off
EM_JS(void, resumeAudioOnGesture, (), {
    if (typeof AL === 'undefined' || Module.krodwellAudioResumer) {
        return;
    }
    Module.krodwellAudioResumer = () => {
        for (const id in AL.contexts) {
            const context = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (context && context.state !== 'running' && context.state !== 'closed') {
                context.resume().catch(() => {});
            }
        }
    };
    for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown', 'click']) {
        window.addEventListener(type, Module.krodwellAudioResumer, true);
    }
});

// Whether the window is wider than tall.
EM_JS(int, landscapeWindow, (), { return window.innerWidth > window.innerHeight ? 1 : 0; });

// Whether the page's main pointer is a finger.
EM_JS(int, coarsePointer, (), {
    return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

// Whether the player asked the system for less motion.
EM_JS(int, reducedMotion, (), {
    return typeof matchMedia === 'function' &&
        matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});

// A phone's buzz for a right and a wrong answer, where the browser has one.
EM_JS(void, vibrate, (int wrong), {
    if (typeof navigator.vibrate === 'function') {
        navigator.vibrate(wrong ? [70, 50, 70] : 30);
    }
});
// clang-format on

} // namespace

PageExtras::PageExtras(drive::GameHost& host, WebStorage& storage,
                       const std::filesystem::path& sounds)
    : host_(host), extras_(*host.extras()), sounds_(sounds), storage_(storage) {
    // The buzz follows the sounds' cues, so the sound switch (M) turns both off.
    const bool phone = coarsePointer() != 0;
    extras_.onCue = [this, phone](drive::Cue cue) {
        sounds_.play(drive::cueName(cue));
        if (phone && (cue == drive::Cue::Right || cue == drive::Cue::Wrong)) {
            vibrate(cue == drive::Cue::Wrong ? 1 : 0);
        }
    };
    extras_.setTouchHints(phone);
    extras_.setReducedMotion(reducedMotion() != 0);
    if (sounds_.usable()) {
        resumeAudioOnGesture();
    }
    host_.beforeExtrasKey = [this] { extras_.setTouchHints(false); };
    host_.beforeExtrasFrame = [this](const drive::FrameInput& input) {
        // Looked at every frame: a turn is not always told by one resize event.
        windowShape(landscapeWindow() != 0);
        for (const drive::TouchInput& touch : input.touches) {
            // The mouse is 0, fingers from 1 (engine::FingerIds); keys press with ids of their own.
            if (touch.phase == engine::TouchPhase::Began && touch.id >= 0 &&
                touch.id < drive::KeyTouches::kTouchId) {
                extras_.setTouchHints(touch.id != 0);
            }
        }
    };
}

PageExtras::~PageExtras() {
    host_.beforeExtrasKey = nullptr;
    host_.beforeExtrasFrame = nullptr;
    extras_.onCue = nullptr;
}

void PageExtras::launched() {
    soundOn_ = extras_.soundOn();
    helpUp_ = extras_.helpShown();
}

void PageExtras::windowShape(bool landscape) {
    extras_.setLandscapePhone(landscape && coarsePointer() != 0);
}

void PageExtras::keepSettings() {
    const bool helpUp = extras_.helpShown();
    if (extras_.soundOn() != soundOn_ || (helpUp_ && !helpUp)) {
        storage_.save();
    }
    soundOn_ = extras_.soundOn();
    helpUp_ = helpUp;
}

} // namespace web
