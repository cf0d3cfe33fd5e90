// IDBFS through the page's script; its answers come back through two exported functions.
#include "platform/web/WebStorage.hpp"

#include <emscripten/emscripten.h>

#include "engine/core/Log.hpp"

namespace {

// The exported functions below are plain C and carry no object, so open() leaves its own here;
// until then their calls do nothing.
web::WebStorage* openStorage = nullptr; // the one the script answers to

constexpr std::string_view kTag = "storage";
constexpr int kPatience = 30; // seconds a write back may take before it is told as failed

// IDBFS compares the entries' timestamps as dates, and one that is none (a number or a text put
// there by another program, or an invalid date) throws inside it at every write back, which then
// never answers: each such entry is given a sound date (the epoch) in place, its contents kept,
// so that it is read in and the next write back replaces it whole.
// clang-format off
EM_JS(void, defineRepair, (), {
    Module.krodwellRepairEntries = (path, then) => {
        let told = false;
        const tell = (error) => {
            if (!told) {
                told = true;
                then(error);
            }
        };
        IDBFS.getDB(path, (error, db) => {
            if (error) {
                tell(error);
                return;
            }
            try {
                const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
                const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
                store.openCursor().onsuccess = (event) => {
                    const cursor = event.target.result;
                    if (!cursor) {
                        return;
                    }
                    const entry = cursor.value;
                    const time = entry !== null && typeof entry === 'object' ? entry.timestamp
                                                                           : undefined;
                    if (time !== undefined && !(time instanceof Date && !isNaN(time.getTime()))) {
                        entry.timestamp = new Date(0);
                        cursor.update(entry);
                    }
                    cursor.continue();
                };
                transaction.oncomplete = () => tell(null);
                transaction.onabort = () => tell(transaction.error || 'the repair was undone');
            } catch (e) {
                tell(e);
            }
        });
    };
});
// clang-format on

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
    // Entries repaired first, so that what they hold is read in too.
    Module.krodwellRepairEntries(path, (error) => {
        if (error) {
            done(false, String(error));
            return;
        }
        FS.syncfs(true, (error) => done(!error, error ? String(error) : ""));
    });
});
// clang-format on

// clang-format off
EM_JS(void, writeBack, (const char* folder, int patience), {
    // One answer for each write: from its callback, from a write the database refused or undid
    // (a full quota undoes the whole transaction, which IDBFS does not listen for), from a throw
    // inside IDBFS, or, when none comes in time, a word that it went unanswered.
    const path = UTF8ToString(folder);
    let answered = false;
    let database = null;
    const refused = (event) => answer(event.target.error || 'IndexedDB refused a write');
    const answer = (error) => {
        if (answered) {
            return;
        }
        answered = true;
        clearTimeout(timer);
        if (database) {
            database.removeEventListener('error', refused);
            database.removeEventListener('abort', refused);
        }
        const text = allocateUTF8(error ? String(error) : "");
        _krodwell_storage_saved(error ? 0 : 1, text);
        _free(text);
    };
    const timer = setTimeout(() => answer('no answer from IndexedDB in ' + patience + ' s'),
                             patience * 1000);
    Module.krodwellRepairEntries(path, (error) => {
        if (error) {
            answer(error);
            return;
        }
        database = IDBFS.dbs[path] || null;
        if (database) {
            // Events of the requests and transactions come up to their database.
            database.addEventListener('error', refused);
            database.addEventListener('abort', refused);
        }
        try {
            FS.syncfs(false, (error) => answer(error));
        } catch (e) {
            answer(e);
        }
    });
});
// clang-format on

} // namespace

extern "C" {

// The script frees the reason right after this call; opened() takes a std::string, so it works on
// a copy.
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
    defineRepair();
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
        // Moved out and cleared before the call, so the callback runs once even if it comes back
        // into this object.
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
    writeBack(kFolder, kPatience);
}

// Testing saving_ is enough: again_ is set only during a write, and saved() turns it into a new
// one at once.
void WebStorage::afterSaves(std::function<void()> then) {
    if (!saving_) {
        then();
        return;
    }
    afterSaves_ = std::move(then);
}

// Ends one write, whether it worked or not, and chooses what follows.
void WebStorage::saved(bool ok, const std::string& reason) {
    saving_ = false;
    if (!ok && !failureSaid_) {
        failureSaid_ = true;
        engine::logWrite(engine::LogPriority::Warn, kTag,
                         "the browser refused to keep the data (" + reason +
                             "): this visit's best score stays in memory");
    }
    // A repeat goes before the waiting callback: after save(), save(), afterSaves(), the first end
    // starts the second write, and only that one's end runs the callback.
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
