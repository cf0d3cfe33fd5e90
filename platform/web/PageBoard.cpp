// Every request is the browser's fetch with a timeout of its own; the answers come back through
// one exported function, by the number each request was given.
#include "platform/web/PageBoard.hpp"

#include <emscripten/emscripten.h>

#include "drive/BoardAnswer.hpp"
#include "drive/Day.hpp"
#include "drive/JsonReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "platform/web/WebStorage.hpp"

namespace {

constexpr std::string_view kTag = "board";
constexpr const char* kHereKey = "board_here";
web::PageBoard* theBoard = nullptr; // the one the script answers to

// clang-format off
EM_JS(void, boardFetch, (int id, const char* method, const char* path, const char* body,
                         const char* token), {
    const init = {method: UTF8ToString(method), headers: {}, cache: 'no-store'};
    const text = UTF8ToString(body);
    if (init.method === 'POST') {
        init.headers['Content-Type'] = 'application/json';
        init.body = text;
    }
    const player = UTF8ToString(token);
    if (player) {
        init.headers['Krodwell-Token'] = player;
    }
    if (typeof AbortSignal !== 'undefined' && AbortSignal.timeout) {
        init.signal = AbortSignal.timeout(15000);
    }
    const answer = (status, reply) => {
        const bytes = allocateUTF8(reply);
        _krodwell_board_fetched(id, status, bytes);
        _free(bytes);
    };
    fetch(UTF8ToString(path), init)
        .then((response) => response.text().then((reply) => answer(response.status, reply)))
        .catch(() => answer(0, ''));
});
// clang-format on

// What became of a sending, by the answer's status: the board's own refusals (a 4xx other than
// 429) drop the game; no answer, a 5xx, a 429, or an address with no board behind it (404, 405:
// a plain file server) keep it.
drive::Sending sendingOf(int status) {
    if (status >= 200 && status < 300) {
        return drive::Sending::Taken;
    }
    if (status >= 400 && status < 500 && status != 404 && status != 405 && status != 429) {
        return drive::Sending::Refused;
    }
    return drive::Sending::Later;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void krodwell_board_fetched(int id, int status, const char* text) {
    if (theBoard != nullptr) {
        theBoard->fetched(id, status, text != nullptr ? text : "");
    }
}

namespace web {

PageBoard::PageBoard(engine::SettingsStore& settings, WebStorage& storage)
    : settings_(settings), storage_(storage),
      queue_(std::string(WebStorage::kFolder) + "/" + drive::BoardQueue::kFolderName),
      token_(drive::boardToken(settings)), here_(settings.getString(kHereKey) == "yes") {
    theBoard = this;
    storage_.save(); // the token, made on the first visit
}

PageBoard::~PageBoard() {
    theBoard = nullptr;
}

void PageBoard::request(const char* method, const std::string& path, const std::string& body,
                        Answer answer) {
    const int id = nextId_++;
    waitingFor_[id] = std::move(answer);
    boardFetch(id, method, path.c_str(), body.c_str(), token_.c_str());
}

void PageBoard::fetched(int id, int status, const std::string& text) {
    const auto found = waitingFor_.find(id);
    if (found == waitingFor_.end()) {
        return;
    }
    const Answer answer = std::move(found->second);
    waitingFor_.erase(found);
    answer(status, text);
}

void PageBoard::askTicket() {
    ticket_.clear();
    request("POST", "/api/tickets", "", [this](int status, const std::string& text) {
        const auto json = status == 201
                              ? drive::parseFlatJson(text)
                              : engine::Result<drive::JsonObjectMap>(engine::Failure{"no ticket"});
        if (json) {
            const auto found = json->find("ticket");
            if (found != json->end() && std::holds_alternative<std::string>(found->second)) {
                ticket_ = std::get<std::string>(found->second);
            }
        }
    });
}

void PageBoard::submit(const std::string& body) {
    if (!here_ && answered_) {
        return; // no board behind this page's address: nothing to keep the game for
    }
    if (const engine::Status kept = queue_.add(body); !kept) {
        engine::logWrite(engine::LogPriority::Error, kTag, kept.error());
    }
    storage_.save(); // kept in the browser before it goes out
    sendNext();
}

void PageBoard::refreshBoard(std::int64_t day) {
    request("GET", "/api/board?day=" + drive::formatDay(day), "",
            [this](int status, const std::string& text) {
                answered_ = true;
                const std::vector<std::string> lines =
                    status == 200 ? drive::boardSummary(text) : std::vector<std::string>{};
                if (status != 200 ||
                    (lines.empty() && text.find("\"entries\"") == std::string::npos)) {
                    return; // no board here now: what is kept waits
                }
                lines_ = lines;
                if (!here_) {
                    here_ = true;
                    (void)settings_.setString(kHereKey, "yes");
                    storage_.save();
                }
                sendNext(); // what waits: from an earlier visit, or a try that failed
            });
}

void PageBoard::sendNext() {
    if (sending_) {
        return;
    }
    const std::optional<drive::BoardQueue::Kept> next = queue_.oldest();
    if (!next) {
        return;
    }
    sending_ = true;
    request("POST", "/api/games", next->body,
            [this, file = next->file](int status, const std::string&) {
                sending_ = false;
                const drive::Sending sent = sendingOf(status);
                queue_.settle(file, sent);
                if (sent == drive::Sending::Later) {
                    engine::logFormat(engine::LogPriority::Info, kTag,
                                      "the board did not take a game now (%d): kept for later",
                                      status);
                    return;
                }
                sent_ += sent == drive::Sending::Taken ? 1 : 0;
                storage_.save();
                sendNext();
            });
}

} // namespace web
