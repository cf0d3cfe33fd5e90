// The page's link to the scores board that serves it: the browser's fetch to the page's own
// origin (/api/...), so that a page and its board share one address and the page sends nothing
// anywhere else. Finished games wait in the data folder's queue (IndexedDB behind IDBFS) until the
// board has answered for each, one at a time, oldest first; a game that cannot be sent (offline,
// the board down) stays for the next try, and the board takes a game sent twice as one entry.
//
// A page on a plain file server has no board: nothing is queued there unless a board once
// answered at this origin ("board_here" in the settings).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drive/BoardConnection.hpp"
#include "drive/BoardQueue.hpp"

namespace engine {
class SettingsStore;
}

namespace web {

class WebStorage;

class PageBoard final : public drive::BoardConnection {
public:
    PageBoard(engine::SettingsStore& settings, WebStorage& storage);
    ~PageBoard() override;
    PageBoard(const PageBoard&) = delete;
    PageBoard& operator=(const PageBoard&) = delete;

    void askTicket() override;
    [[nodiscard]] std::string ticket() override { return ticket_; }
    void submit(const std::string& body) override;
    void refreshBoard(std::int64_t day) override;
    [[nodiscard]] std::vector<std::string> boardLines() override { return lines_; }

    // Whether a board answered here, on this visit or an earlier one; until the first answer of
    // this visit, nothing is known (and the run keeps its frames for a replay meanwhile).
    [[nodiscard]] bool boardHere() const { return here_; }
    [[nodiscard]] bool answered() const { return answered_; }
    // What a test sees: the games waiting, and the sendings the board answered for.
    [[nodiscard]] std::size_t waiting() const { return queue_.pending().size(); }
    [[nodiscard]] int sent() const { return sent_; }

    // From the page's script: the answer to a fetch (status 0: none came).
    void fetched(int id, int status, const std::string& text);

private:
    using Answer = std::function<void(int status, const std::string& text)>;
    void request(const char* method, const std::string& path, const std::string& body,
                 Answer answer);
    // Sends the oldest kept game when none is on its way.
    void sendNext();

    engine::SettingsStore& settings_;
    WebStorage& storage_;
    drive::BoardQueue queue_;
    std::string token_;
    std::string ticket_;
    std::vector<std::string> lines_;
    std::map<int, Answer> waitingFor_;
    int nextId_ = 1;
    bool sending_ = false;
    bool here_ = false;
    bool answered_ = false;
    int sent_ = 0;
};

} // namespace web
