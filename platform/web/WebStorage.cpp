// IDBFS through the page's script; its answers come back through two exported functions.
#include "platform/web/WebStorage.hpp"

#include <emscripten/emscripten.h>

#include "engine/core/Log.hpp"

namespace {

web::WebStorage* openStorage = nullptr; // the one the script answers to

constexpr std::string_view kTag = "storage";
constexpr int kPatience = 30; // seconds a write back may take before it is told as failed

// clang-format off
EM_JS(void, mountAndRead, (const char* folder), {
    const path = UTF8ToString(folder);
    const done = (ok, reason) => {
        const text = allocateUTF8(reason);
        _krodwell_storage_opened(ok ? 1 : 0, text);
        _free(text);
    };
    try {
        FS.mkdir(path);
    } catch (e) {
    }
    if (typeof indexedDB === 'undefined') {
        done(false, 'this browser has no IndexedDB');
        return;
    }
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        done(false, String(e));
        return;
    }
    FS.syncfs(true, (error) => done(!error, error ? String(error) : ""));
});
// clang-format on

// clang-format off
EM_JS(void, writeBack, (int patience), {
    // One answer for each write: from its callback, from a throw inside IDBFS (a damaged entry),
    // or, when neither comes in time, a word that it went unanswered.
    let answered = false;
    const answer = (error) => {
        if (answered) {
            return;
        }
        answered = true;
        const text = allocateUTF8(error ? String(error) : "");
        _krodwell_storage_saved(error ? 0 : 1, text);
        _free(text);
    };
    const timer = setTimeout(() => answer('no answer from IndexedDB in ' + patience + ' s'),
                             patience * 1000);
    try {
        FS.syncfs(false, (error) => {
            clearTimeout(timer);
            answer(error);
        });
    } catch (e) {
        clearTimeout(timer);
        answer(e);
    }
});
// clang-format on

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void krodwell_storage_opened(int kept, const char* reason) {
    if (openStorage != nullptr) {
        openStorage->opened(kept != 0, reason);
    }
}

EMSCRIPTEN_KEEPALIVE void krodwell_storage_saved(int ok, const char* reason) {
    if (openStorage != nullptr) {
        openStorage->saved(ok != 0, reason);
    }
}

} // extern "C"

namespace web {

void WebStorage::open(std::function<void()> ready) {
    ready_ = std::move(ready);
    openStorage = this;
    mountAndRead(kFolder);
}

void WebStorage::opened(bool kept, const std::string& reason) {
    kept_ = kept;
    if (!kept) {
        engine::logWrite(engine::LogPriority::Warn, kTag,
                         "the browser keeps nothing for this page (" + reason +
                             "): the game plays with defaults, in memory");
    }
    if (ready_) {
        const std::function<void()> ready = std::move(ready_);
        ready_ = nullptr;
        ready();
    }
}

void WebStorage::save() {
    if (!kept_) {
        return;
    }
    if (saving_) {
        again_ = true; // the files changed again: write them once more when this one ends
        return;
    }
    saving_ = true;
    writeBack(kPatience);
}

void WebStorage::afterSaves(std::function<void()> then) {
    if (!saving_) {
        then();
        return;
    }
    afterSaves_ = std::move(then);
}

void WebStorage::saved(bool ok, const std::string& reason) {
    saving_ = false;
    if (!ok && !failureSaid_) {
        failureSaid_ = true;
        engine::logWrite(engine::LogPriority::Warn, kTag,
                         "the browser refused to keep the data (" + reason +
                             "): this visit's best score stays in memory");
    }
    if (again_) {
        again_ = false;
        save();
        return;
    }
    if (afterSaves_) {
        const std::function<void()> then = std::move(afterSaves_);
        afterSaves_ = nullptr;
        then();
    }
}

} // namespace web
