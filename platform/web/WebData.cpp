// The download through the page's script; its answer comes back through an exported function.
#include "platform/web/WebData.hpp"

#include <emscripten/emscripten.h>

#include "engine/core/Log.hpp"
#include "platform/web/DataPackage.hpp"

namespace {

web::WebData* fetching = nullptr; // the one the script answers to

// clang-format off
EM_JS(void, download, (const char* file), {
    const name = UTF8ToString(file);
    const answer = (bytes, error) => {
        const size = bytes ? bytes.length : 0;
        const data = _malloc(Math.max(size, 1));
        if (bytes) {
            HEAPU8.set(bytes, data); // after the allocation, which may have grown the memory
        }
        const text = allocateUTF8(error);
        _krodwell_data_fetched(data, size, text);
        _free(text);
        _free(data);
    };
    const early = Module.krodwellPrefetch; // the page's head start, if it guessed this one
    Module.krodwellPrefetch = null;
    const response = early && early.name === name ? early.response : fetch(name);
    response.then((response) => {
        if (!response.ok) {
            throw new Error('the server answered ' + response.status +
                            (response.statusText ? ' ' + response.statusText : ''));
        }
        return response.arrayBuffer();
    }).then((buffer) => answer(new Uint8Array(buffer), ''),
            (error) => answer(null, String(error && error.message || error) || 'no answer'));
});
// clang-format on

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void krodwell_data_fetched(const char* bytes, int size, const char* error) {
    if (fetching != nullptr) {
        fetching->fetched(std::string_view(bytes, static_cast<std::size_t>(size)), error);
    }
}

} // extern "C"

namespace web {

void WebData::fetch(std::string_view folder, std::filesystem::path root,
                    std::function<void(engine::Status)> done) {
    name_ = dataPackageName(folder);
    root_ = std::move(root);
    done_ = std::move(done);
    fetching = this;
    download(name_.c_str());
}

void WebData::fetched(std::string_view bytes, const std::string& error) {
    fetching = nullptr;
    engine::Status status;
    if (!error.empty()) {
        status = engine::Failure{name_ + " could not be fetched: " + error};
    } else if (engine::Status unpacked = unpackDataPackage(bytes, root_); !unpacked) {
        status = engine::Failure{name_ + " is damaged: " + unpacked.error()};
    } else {
        engine::logFormat(engine::LogPriority::Debug, "web", "%s: %zu bytes unpacked",
                          name_.c_str(), bytes.size());
    }
    if (done_) {
        const auto done = std::move(done_);
        done_ = nullptr;
        done(std::move(status));
    }
}

} // namespace web
